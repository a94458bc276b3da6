// Questions a character (order 274): the approach, the turn, then the unit's questioning state.
// While questioning, order 276 asks the question of the description ("PREGUNTA"), whose mission
// event fires when the character answers, and order 275 stops questioning.
#pragma once

#include "Juego/AccionesUsuario/AccionCuerpoACuerpo.h"

#include <cstdint>

// The record that goes with event 212: the questioned character writes 1 into respuesta when it
// answers.
struct RegistroPregunta {
    Bicho* interrogador = nullptr;
    uint32_t codigo = 0;
    uint8_t respuesta = 0;
};

class AUInterrogar : public AccionCuerpoACuerpo {
public:
    enum : int32_t { SIN_EMPEZAR = 0, REPOSO = 1, APROXIMANDO = 2, GIRANDO = 3, PARANDO = 6 };
    // Sent to the character: questioning begins / the question / questioning is over.
    static constexpr int32_t kEventoInterrogado = 211;
    static constexpr int32_t kEventoPregunta = 212;
    static constexpr int32_t kEventoFinInterrogatorio = 213;
    // A mission event the character is registered for has fired.
    static constexpr int32_t kMensajeEventoMision = 50;
    // flagsControl of the character: it can be questioned; it faces the questioner.
    static constexpr uint32_t kInterrogable = 0x400;
    static constexpr uint32_t kEncarado = 0x8;

    // Reads "PREGUNTA"; 1 when the action was not loaded.
    int Init(NodoMsb* definicion) override;
    // Registers the character for the question's mission event.
    int SetBicho(Bicho* b, ComporUsuario* c) override;
    int Update() override;
    bool OnEvento(const Orden& o) override;
    // Message 50 with the question's code marks it answered; any message 50 counts as handled.
    bool OnMensaje(int32_t codigo, intptr_t parametro) override;
    void IniciaOrden(const Orden& o) override { OnEvento(o); }
    void Terminar(int32_t razon) override;
    bool IsActiva() override { return estado != REPOSO; }
    bool IsInterrumpible() override { return true; }
    int32_t GetCodigo() override { return 80; }
    void AplicaRepresentacion(EstadoInterfazUnidad& e) override;
    // The base fields, then state, question code, answered flag and the character by name. A
    // missing character or a state that is none of the above fails the load (1) and releases it.
    int SerializaDatos(int grabar, StreamGrabacion* s) override;

    int32_t estado = SIN_EMPEZAR;
    uint32_t codigoPregunta = 0;
    uint8_t respondida = 0;

private:
    void Limpia() override;
    void Inicia(const Orden& o);
    void Rechaza();
    void Pregunta();
    void DejaDeInterrogar();
    bool Valida(uint32_t bit) const;
};
