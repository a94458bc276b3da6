// Stand-in for the load and save progress screen until that subsystem is built: it keeps the
// current phase, step and percentage and draws nothing.
#pragma once

class PantallaProgreso {
public:
    // Makes the global screen the target of the helpers' progress reports, until Free.
    int Init();
    void Free();
    void SetProgreso(int fase, int paso, int porcentaje) {
        fase_ = fase;
        paso_ = paso;
        porcentaje_ = porcentaje;
    }
    // Sets the current step's percentage, unless no phase or step is current.
    void SetPorcentaje(int porcentaje) {
        if (fase_ != -1 && paso_ != -1) porcentaje_ = porcentaje;
    }
    int GetPorcentaje() const { return porcentaje_; }

private:
    int fase_ = -1;
    int paso_ = -1;
    int porcentaje_ = 0;
};

extern PantallaProgreso* g_PantallaProgreso;
