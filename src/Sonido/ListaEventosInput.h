// Stand-in for the per-frame input event list until that subsystem is built.
#pragma once

class ListaEventosInput {};

extern ListaEventosInput* g_ListaEventosInput;
