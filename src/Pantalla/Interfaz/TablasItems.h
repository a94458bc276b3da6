// Stand-in for the item tables until that subsystem is built.
#pragma once

int InitTablaItemsS();
int InitTablaItemsM();
