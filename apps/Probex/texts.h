// The tester's 8-bit texts, code page 1251 (the Russian ones written as bytes).
#pragma once

#define T_MAIN_TABLE "\xC3\xEB. \xF2\xE0\xE1\xEB\xE8\xF6\xE0 \xF6\xE2\xE5\xF2\xEE\xE2"  // Гл. таблица цветов
#define T_FROM_SCHEME "\xC8\xE7 \xF6\xE2. \xF1\xF5\xE5\xEC\xFB"  // Из цв. схемы
#define T_PAGE "\xD1\xF2\xF0: "  // Стр: 
#define T_TYPE "\xD2\xE8\xEF"  // Тип
#define T_INVERT "\xC8\xED\xE2\xE5\xF0\xF2."  // Инверт.
#define T_SEE_BACKGROUND "\xD1\xEC. \xF4\xEE\xED"  // См. фон
#define T_SMALL_ABC "\xE0\xE1\xE2\xE3\xE4"  // абвгд
#define T_LARGE_ABC "\xC0\xC1\xC2\xC3\xC4"  // АБВГД
#define T_FONT_SAMPLE " 1234567890 \n abcdmr ABCDMR\n %t %t \n \xE2\xE0\xEF\xF0\xEB\xE4 \xC2\xCF\xC0\xD9\xCD\xCE \n -*+=()&$#"  //  1234567890 \n abcdmr ABCDMR\n %t %t \n вапрлд ВПАЩНО \n -*+=()&$#
#define T_FONT_HEIGHT "\xD8\xE8\xF0\xE8\xED\xE0 \xF8\xF0\xE8\xF4\xF2\xE0"  // Ширина шрифта
#define T_HANDSET "\xD2\xF0\xF3\xE1\xE0:"  // Труба:
#define T_BUILD "\xD1\xE1\xEE\xF0\xEA\xE0:"  // Сборка:
#define T_FREQUENCY "\xD7\xE0\xF1\xF2\xEE\xF2\xE0:"  // Частота:
#define T_LOAD "\xC7\xE0\xE3\xF0\xF3\xE6\xE5\xED\xED\xEE\xF1\xF2\xFC:"  // Загруженность:
#define T_RAM_BYTES "\xE1\xE0\xE9\xF2 \xF0\xE0\xEC\xFB"  // байт рамы
#define T_SCREEN_BUFFER "\xC0\xE4\xF0\xE5\xF1 \xF1\xEA\xF0\xE8\xED\xE1\xF3\xF4\xE5\xF0\xE0: "  // Адрес скринбуфера: 
#define T_RAM_ALIVE "\xCC\xEE\xE1\xE8\xEB\xE0 \xE6\xE8\xE2\xE0 \xE5\xF9\xE5? \xD1\xF2\xF0\xE0\xED\xED\xEE.."  // Мобила жива еще? Странно..
#define T_RAM_DISASTER "\xCA\xC0\xD2\xC0\xD1\xD2\xD0\xCE\xD4\xC0\xC0\xC0!!"  // КАТАСТРОФААА!!
#define T_RAM_HORROR "\xD3\xE6\xEE\xF1!!"  // Ужос!!
#define T_RAM_WILDLY_LOW "\xC4\xE8\xEA\xEE \xEC\xE0\xEB\xEE!!"  // Дико мало!!
#define T_RAM_LOW "\xCC\xE0\xEB\xEE!!"  // Мало!!
#define T_RAM_GAME "\xC3\xE0\xEC\xF3 \xF1\xE2\xE5\xF0\xED\xF3\xEB?"  // Гаму свернул?
#define T_RAM_SCANT "\xCC\xE0\xEB\xEE\xE2\xE0\xF2\xEE \xE1\xF3\xE4\xE5\xF2.."  // Маловато будет..
#define T_RAM_FAIR "\xCD\xE8\xF7\xE5 \xF2\xE0\xEA.."  // Ниче так..
#define T_RAM_USUAL "\xD1\xF2\xE0\xED\xE4\xE0\xF0\xF2\xED\xEE"  // Стандартно
#define T_RAM_GOOD "\xCD\xEE\xF0\xEC\xE0\xEB\xFC\xED\xEE=)"  // Нормально=)
#define T_RAM_PLENTY "\xC4\xEE\xF4\xE8\xE3\xE0"  // Дофига
#define T_RAM_ODD "\xD1\xEA\xEE\xEB\xFC\xEA\xEE?? \xF7\xE5\xEC \xF7\xE8\xF1\xF2\xE8\xEB?"  // Сколько?? чем чистил?
#define T_GPRS_OFF "\xE2\xFB\xEA\xEB."  // выкл.
#define T_GPRS_LOST "\xF0\xE0\xE7\xEE\xF0\xE2."  // разорв.
#define T_GPRS_ON "\xE2\xEA\xEB."  // вкл.
#define T_GPRS_CONNECTED "\xF1\xEE\xE5\xE4."  // соед.
#define T_PROFILE_NORMAL "\xCE\xE1\xFB\xF7\xED\xFB\xE9"  // Обычный
#define T_PROFILE_SILENT "\xD2\xE8\xF5\xE8\xE9"  // Тихий
#define T_PROFILE_LOUD "\xC3\xF0\xEE\xEC\xEA\xE8\xE9"  // Громкий
#define T_PROFILE_AUTO "\xC0\xE2\xF2\xEE"  // Авто
#define T_PROFILE_HEADSET "\xC3\xE0\xF0\xED\xE8\xF2\xF3\xF0\xE0"  // Гарнитура
#define T_PROFILE "\xCF\xF0\xEE\xF4\xE8\xEB\xFC: "  // Профиль: 
#define T_TRAFFIC "\xD2\xF0\xE0\xF4\xE8\xEA"  // Трафик
#define T_BATTERY "Zivazad \n VMA: %d (%d %%)\n VME: %d\n VMI:  %d \n \n Temp: %d,%d\xB0" "C %d\xB0" "F"  // Zivazad \n VMA: %d (%d %%)\n VME: %d\n VMI:  %d \n \n Temp: %d,%d°C %d°F
