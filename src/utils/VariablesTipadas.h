// Stand-in for the typed variables until that subsystem is built.
#pragma once

int LoadVariables(const char* fichero);
void FreeVariables();
