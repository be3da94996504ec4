// Read by the resource compiler too, hence macros.
#pragma once

#define IDI_MENU_STOP 107
#define IDI_MENU_REMOVE 108
#define IDI_MENU_DESTROY 109
#define IDI_MENU_TALLO 110
#define IDR_TRANSLATIONS 111
