// Stand-in for the modeless developer dialogs.
#include "Desarrollo/ListaDialogos.h"

ListaDialogos* g_ListaDialogos = nullptr;
