// Stand-in for the interface-action and group-order tables until that subsystem is built.
#pragma once

int InitAccionesInterfaz();
void FreeAccionesInterfaz();
int InitOrdenesGrupo();
void FreeOrdenesGrupo();
