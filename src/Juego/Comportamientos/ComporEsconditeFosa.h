// A foxhole, trench or bed to hide in: the hiding place's entries and exits, with a blast on it
// shared among those inside; and the cupboard and the house, which only mark their entity.
#pragma once

#include "Juego/Comportamientos/ComporEscondite.h"

#include <cstdint>

class ComporEsconditeFosa : public ComporEscondite {
public:
    static constexpr uint32_t kTipoFosa = 65;
    static constexpr int32_t kEventoImpacto = 5;
    static constexpr uint32_t kFlagsFosa = 0x2000000;

    int SetBicho(Bicho* dueno) override;
    void Mensaje(int32_t evento, intptr_t parametro) override;
    void Update() override;
    void PostInit() override;
    void PostCargaPartida() override;

    // The beds whose selection zone is replaced by a fixed box beside them.
    static bool IsCamaFija(const char* token);

protected:
    uint32_t GetTipoEntidad() const override { return kTipoFosa; }

private:
    void AjustaZonaCama();
};

// True when the entity is a foxhole with an occupant of another side still in action.
bool HayOcupanteDeOtroBando(const Bicho* b, int32_t bando);

// A cupboard: a container with a help text of its own.
class ComporArmario : public Compor {
public:
    static constexpr uint32_t kTipoArmario = 95;
    static constexpr int32_t kLongTexto = 32;

    ~ComporArmario() override;
    int Init(NodoMsb* parametros) override;
    int SetBicho(Bicho* dueno) override;
    void QuitaBicho() override;
    void PostInit() override;
    // The base form and the 32-byte text.
    int Serializa(int grabar, StreamGrabacion* s) override;

    // The help-text id of a text: its first four characters, the first in the high byte.
    static uint32_t CodigoTexto(const char* texto);

    char texto[kLongTexto] = {};
    DatosEspecificos datos;
};

// A house: attaches to its entity and does nothing else.
class ComporCasa : public Compor {
public:
    ~ComporCasa() override { DestroyBase(); }
    void Mensaje(int32_t, intptr_t) override {}
};
