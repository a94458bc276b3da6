// Stand-in for the item tables.
#include "Pantalla/Interfaz/TablasItems.h"

int InitTablaItemsS() { return 0; }

int InitTablaItemsM() { return 0; }
