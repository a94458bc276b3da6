// Stand-in for the modeless developer dialogs until that subsystem is built.
#pragma once

struct MensajeVentana;

class ListaDialogos {
public:
    int GetEstado() const { return 0; }
    bool FiltraMensaje(const MensajeVentana&) { return false; }
    void Update() {}
    void DestroyAll() {}
    // Opens the named developer dialog, or gives it the focus when it is open already.
    void MuestraDialogo(const char*) {}
};

extern ListaDialogos* g_ListaDialogos;
