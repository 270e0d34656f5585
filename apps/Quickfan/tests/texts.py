"""Quickfan's fixed texts as a person reads them, in code page 1251 as Python encodes it.

Prints one line per text: its key and the bytes in hexadecimal. The tests compare them with the
bytes the program shows.
"""

TEXTS = {
    'load_failed': 'Не могу загрузить StartMenu',
    'hook_failed': 'StartMenu: Не могу  зарегистрировать обработчик!!!',  # two blanks after "могу"
    'reloaded': 'Start Menu перезагружен' + 'o!',  # the last letter is a Latin o
    'reload_failed': 'Не могу перезагрузить Start Menu!',
    'fallback_1': 'ошибка во ',
    'fallback_2': 'время заг-',
    'fallback_3': 'рузки Quickfan.',
    'no_menu': '[NO START MENU LOADED]',
    'no_hooks': 'AddKeybMsgHook functions not supported on your phone model.',
    'no_function_pointer': 'GetFunctionPointer not supported on your phone. Use entry points instead of it',
    'empty_file': 'Empty file.User!Lets jump from the roof...',
}

for key, text in TEXTS.items():
    print(key, text.encode('cp1251').hex())
