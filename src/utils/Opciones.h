// Stand-in for the options file until that subsystem is built.
#pragma once

class Opciones {
public:
    int Init() {
        iniciado_ = true;
        return 0;
    }
    int Save() { return 0; }
    bool IsIniciado() const { return iniciado_; }
    bool IsModificado() const { return false; }
    bool GetEspecial() const { return false; }
    float GetVolGeneral() const { return 1.0f; }
    int GetAnchoPantalla() const { return 800; }
    int GetAltoPantalla() const { return 600; }
    bool GetFrameadoAdaptativo() const { return true; }
    bool GetMensajeMomentaneo() const { return true; }

private:
    bool iniciado_ = false;
};

extern Opciones* g_Opciones;
