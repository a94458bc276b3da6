// Stand-in for the class registries until that subsystem is built.
#pragma once

void InitRegistrosClases();
