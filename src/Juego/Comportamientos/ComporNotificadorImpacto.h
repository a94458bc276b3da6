// An invisible target that tells another entity, by name, when it is hit or cut.
#pragma once

#include "Juego/Comportamientos/Compor.h"

class ComporNotificadorImpacto : public Compor {
public:
    static constexpr int kLargoNombre = 32;
    enum : int32_t { kBajito = 1, kAcuchillable = 2, kAtenazable = 4 };
    static constexpr int32_t kEventoNotificado = 266;
    static constexpr uint32_t kTipoAgachado = 11;

    ~ComporNotificadorImpacto() override;
    void Libera() override;
    // BICHO_A_NOTIFICAR, BAJITO, ACUCHILLABLE, ATENAZABLE.
    int Init(NodoMsb* parametros) override;
    // Type code and the entity's flag bits the options ask for.
    int SetBicho(Bicho* dueno) override;
    void QuitaBicho() override;
    // 5 and 46 send 266 to the named entity.
    void Mensaje(int32_t evento, intptr_t parametro) override;
    // The frame's block, the name, the option bits.
    int Serializa(int grabar, StreamGrabacion* s) override;

    char nombre[kLargoNombre] = {};
    int32_t opciones = 0;

private:
    void Limpia();
};
