// The flamethrower: draw, a continuous flame (an entity of its own made once from a description
// text and kept glued to the character or its window dummy) that burns one unit of fuel per tick,
// the stop after a minimum burn, and the holster.
#pragma once

#include "Juego/AccionesUsuario/AccionUsuario.h"

#include <cstdint>
#include <string>

class AULanzallamas : public AccionUsuario {
public:
    enum : int32_t { REPOSO = 0, DESENFUNDANDO = 1, PREPARADO = 2, APUNTANDO = 3, ENFUNDANDO = 4, PARANDO = 5 };
    enum : int32_t {
        V_APUNTA_A_DIRECCION = 16,
        V_DISPARA_A_BICHO_RAW = 17,
        V_DISPARA_A_POSICION_RAW = 18,
        V_DISPARA_LANZALLAMAS = 162,
        V_DEJA_DISPARAR_LANZALLAMAS = 163,
        V_DESENFUNDA_LANZALLAMAS = 164,
        V_ENFUNDA_LANZALLAMAS = 165,
    };
    static constexpr int32_t kCodigo = 41;
    // The stop puts the flame out once the burn count exceeds this.
    static constexpr int32_t kMinimoArdiendo = 15;
    // The flame's category list.
    static constexpr uint32_t kListaLlama = 8;
    static constexpr float kVolumenSonido = 0.75f;
    // Characters of the owner's name kept before "_L" in the flame's token.
    static constexpr size_t kLargoToken = 29;

    // The flame entity's description for an owner and the flame's width, length and height. Numbers
    // are written with a decimal point whatever the locale; a name that would not read back as one
    // word is quoted, with the characters a quoted value cannot hold replaced by '_'.
    static std::string TextoLlama(const char* dueno, float ancho, float largo, float alto);

    ~AULanzallamas() override {
        if (cargada) ReleaseB();
    }
    void Release() override {
        if (cargada) ReleaseB();
    }
    int Init(NodoMsb* definicion) override;
    int Update() override;
    bool OnEvento(const Orden& o) override;
    void IniciaOrden(const Orden& o) override { OnEvento(o); }
    // Reason 1 holsters first (the action stays until the holster is over); any other ends at once.
    void Terminar(int32_t razon) override;
    bool IsActiva() override { return estado != REPOSO; }
    bool IsInterrumpible() override { return true; }
    bool SigueTrasTeleporte() override { return true; }
    int32_t GetCodigo() override { return kCodigo; }
    void AplicaRepresentacion(EstadoInterfazUnidad& e) override;
    // The base fields, the state, the item, the flame, the three flags, the loop id and the
    // counter. A name that finds nothing, a state, a flag or a counter out of range fails the load
    // (1) and releases the action.
    int SerializaDatos(int grabar, StreamGrabacion* s) override;
    // A flame that burned when saved gets its loop sound again.
    void PostCargaPartida() override;

    int32_t estado = REPOSO;
    Bicho* objetoLanzallamas = nullptr;
    Bicho* llama = nullptr;
    uint8_t enfundarDespues = 0;
    uint8_t disparoPendiente = 0;
    uint8_t ardiendo = 0;
    int32_t sonidoLlama = -1;
    int32_t contador = 0;

private:
    void Limpia();
    void Anima(int32_t uso);
    int32_t Combustible() const;
    void Desenfunda();
    void PideDisparo();
    void Enciende();
    bool CreaLlama();
    void ColocaLlama(bool escenarioDelSuelo);
    void Arde();
    // The loop stops, "LLA2" plays, the flame leaves its list.
    void Extingue();
    void Apaga();
    void Enfunda();
};
