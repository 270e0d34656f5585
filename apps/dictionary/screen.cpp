// The screen: an input dialog with the word to translate and the answer.
#include "dictionary.h"

#include "frame/dialog_items.h"

// Item numbers follow the order of the add_item calls in create_ed, from 1: caption, word,
// caption, answer.
#define ITEM_WORD 2
#define ITEM_ANSWER 4
// ws_2str is given WORD_SIZE - 1, which the tests show as a word cut to 39 characters.
#define WORD_SIZE 40

// Shown in the answer item at start and again whenever Enter is pressed with an empty word.
static const char prompt[] = "Zadejte slovo k prekladu  ";

static int ed1_onkey(GUI* data, GUI_MSG* msg);
static void ed1_ghook(GUI*, int) {}
static void* ed1_locret(void) { return nullptr; }

static const SOFTKEYSTAB menu_skt = {.desc = nullptr, .n = 0};

static const HEADER_DESC ed1_hdr = {
    .rc = {0, 0, 131, 21},
    .icon = nullptr,
    .lgp_id = int32_t(reinterpret_cast<intptr_t>("CZ-EN Slovnik")),
    .lgp_null = LGP_NULL,
};

static const INPUTDIA_DESC ed1_desc = {
    .flag = 1,
    .onkey = ed1_onkey,
    .global_hook = ed1_ghook,
    .locret = ed1_locret,
    .zero = 0,
    .softkeystab = &menu_skt,
    .rc = {0, 22, 131, 153},
    .font = 4,
    .w100 = 100,
    .w101 = 101,
    .unk44 = {0, 0, 0},
};

// Looks the typed word up and shows the answer; the word stays as typed.
static void doit(GUI* data) {
  EDITCONTROL word_ec, answer_ec;
  // Both items must be extracted; if either fails, nothing is changed.
  if (!ExtractEditControl(data, ITEM_WORD, &word_ec) || !ExtractEditControl(data, ITEM_ANSWER, &answer_ec)) return;
  char word[WORD_SIZE];
  ws_2str(word_ec.pWS, word, WORD_SIZE - 1);
  // copy_answer writes up to ANSWER_SIZE characters and then a zero at answer[n], hence one byte
  // more.
  char answer[ANSWER_SIZE + 1];
  if (word[0]) {
    // PartOf picks the part from the first byte, e.g. 'h' gives part 2. LoadDict unpacks only when
    // the part differs from the cached one.
    LoadDict(PartOf(static_cast<unsigned char>(word[0])));
    FindAnswer(word, answer);
  } else {
    strcpy(answer, prompt);
  }
  wsprintf(answer_ec.pWS, "%t", answer);
  StoreEditControl(data, ITEM_ANSWER, &answer_ec);
}

static int ed1_onkey(GUI* data, GUI_MSG* msg) {
  // Only Enter on key-down is taken; other keys get the default handling, so typing still edits
  // the word.
  if (MsgId(msg->gbsmsg) == KEY_DOWN && MsgKey(msg->gbsmsg) == ENTER_BUTTON) {
    doit(data);
    return DIALOG_KEY_HANDLED;
  }
  return DIALOG_KEY_DEFAULT;
}

static int add_item(void* eq, int type, const char* text) {
  // ews is allocated in dict_screen_create before create_ed runs, and is reused as the scratch
  // text for each item.
  wsprintf(ews, "%t", text);
  return AddDialogItem(eq, type, ews);
}

int create_ed(void) {
  void* eq = AllocEQueue(malloc_adr(), mfree_adr());
  if (!eq) return 0;
  add_item(eq, ECT_CAPTION, "Slovo k prekladu:  ");
  add_item(eq, ECT_TEXT, "");
  add_item(eq, ECT_CAPTION, "Preklad:");
  add_item(eq, ECT_CAPTION, prompt);
  return CreateInputTextDialog(&ed1_desc, &ed1_hdr, eq, 1, 0);
}
