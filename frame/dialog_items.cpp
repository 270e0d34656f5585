/*
 * Builds an edit control from type and text, then appends it to the queue.
 */
#include "dialog_items.h"

#define DIALOG_ITEM_SIZE 256

int AddDialogItem(void* eq, int type, const WSHDR* ws) {
  EDITCONTROL ec;
  PrepareEditControl(&ec);
  ConstructEditControl(&ec, type, ECF_NORMAL, ws, DIALOG_ITEM_SIZE);
  return AddEditControlToEditQend(eq, &ec, malloc_adr());
}
