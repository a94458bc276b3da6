// A player character held by an enemy patrol. It takes no order: message 52 makes the character the
// patrol's captive, messages 53 to 58 drive it (stop, the cell, the column, the poll), and message
// 235 (someone unties it in its cell) plays it getting up.
#pragma once

#include "Juego/AccionesUsuario/AccionUsuario.h"

#include <cstdint>

class EntePatrulla;

class AUDetenido : public AccionUsuario {
public:
    enum : int32_t {
        LIBRE = 0,
        DETENIDO = 1,
        ANDANDO = 2,
        A_CELDA = 3,
        ANDANDO_Y_GIRAR = 4,
        GIRANDO = 5,
        ENTREGANDOSE = 6,
        LEVANTANDOSE = 7,
    };
    // The messages of the patrol, and the interaction that unties the character.
    enum : int32_t {
        M_DETENIDO = 52,
        M_SUELTA = 53,
        M_CARCEL = 54,
        M_PARA = 55,
        M_LISTO = 56,
        M_ANDA = 57,
        M_ANDA_Y_GIRA = 58,
        M_DESATADO = 235,
    };
    static constexpr int32_t kLargoNombre = 32;
    // The formation speed is kept within these; a point with a heading is walked to at kVelocidadGiro.
    static constexpr float kVelocidadMinima = 0.5f;
    static constexpr float kVelocidadMaxima = 4.13f;
    static constexpr float kVelocidadGiro = 3.5f;
    // flagsVisibilidad: detectable, detained; flagsUnidad: imprisoned.
    static constexpr uint32_t kDetectable = 0x2;
    static constexpr uint32_t kDetenido = 0x20;
    static constexpr uint32_t kEncarcelado = 0x2;

    int Init(NodoMsb* definicion) override;
    int SetBicho(Bicho* b, ComporUsuario* c) override;
    int Update() override;
    bool OnMensaje(int32_t codigo, intptr_t parametro) override;
    void IniciaPorMensaje(int32_t codigo, intptr_t parametro) override { OnMensaje(codigo, parametro); }
    void Terminar(int32_t razon) override;
    bool IsActiva() override { return estado != LIBRE; }
    bool IsInterrumpible() override { return true; }
    int32_t GetCodigo() override { return 12; }
    // Bit 0x10 of word 22 while idle in one of the pedestrian states a capture can start from.
    void AplicaRepresentacion(EstadoInterfazUnidad& e) override;
    // The patrol again by its name.
    void PostCargaPartida() override;
    // The base fields, then state, heading and the patrol's name (32 bytes). A state past 7 fails
    // the load (1) and releases the action.
    int SerializaDatos(int grabar, StreamGrabacion* s) override;

    // The formation speed for a walk of that length.
    float GetVelocidadFormacion(float distancia) const;

    int32_t estado = LIBRE;
    uint32_t anguloDestino = 0;
    EntePatrulla* patrulla = nullptr;
    char nombrePatrulla[kLargoNombre] = {};

private:
    void Limpia();
    void Detiene(intptr_t parametro);
    void EntraEnCarcel(int32_t carcel);
    void SetDetectable(bool si);
};
