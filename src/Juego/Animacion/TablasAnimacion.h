// Stand-in for the animation category table and id map until that subsystem is built.
#pragma once

void InitCategoriasAnimacion();
void InitMapaIdsAnimacion();
