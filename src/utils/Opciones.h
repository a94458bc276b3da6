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
    bool GetTooltips() const { return true; }
    // The machine class the first-run calibration found, 0 before it ran.
    int GetTipoCpu() const { return tipoCpu_; }
    void SetTipoCpu(int tipo) { tipoCpu_ = tipo; }
    void SetCalidad(int calidad) { calidad_ = calidad; }
    int GetCalidad() const { return calidad_; }

private:
    bool iniciado_ = false;
    int tipoCpu_ = 0;
    int calidad_ = 2;
};

extern Opciones* g_Opciones;
