// Stand-in for the crowd person's behaviour until it is built: it keeps the scripted steps of its
// ACCIONES list, hands them the player's orders (message 4) and runs the active one in the action
// mode (4); no components, script, autonomous life or reactions.
#pragma once

#include "Juego/Comportamientos/Compor.h"
#include "Juego/Ordenes/Orden.h"
#include "utils/ListaEnlazada.h"

#include <cstdint>

class AccionScript;
class GestorMovimiento;

class ComporAliadoScript : public Compor {
public:
    ~ComporAliadoScript() override;

    void Libera() override;
    void Update() override;
    void Mensaje(int32_t evento, intptr_t parametro) override;
    // Reads the ACCIONES steps; 1 when a class is unknown, a step fails its Init or cannot be
    // listed (the steps read so far are released).
    int Init(NodoMsb* parametros) override;
    int SetBicho(Bicho* dueno) override;
    void QuitaBicho() override;
    void PostInit() override;
    // The base's block, then the step part: the pending order, the steps by kind and the active
    // step's kind. 1 on a bad kind, count, reference or pending order type.
    int Serializa(int grabar, StreamGrabacion* s) override;

    // Orders the behaviour handles itself or hands to a step.
    void RecibeOrden(const Orden& o);
    void EntregaOrdenAPaso(const Orden& o);
    void IniciaPaso(AccionScript* paso, const Orden& o);
    // Ends the action task: a running step gets Terminar(4).
    void TerminaTarea();
    void SetModo(int32_t m);
    void SetTareaAccion(int32_t t);
    // The first step of the list of that kind; null for kind 0 or none listed.
    AccionScript* FindPaso(int32_t tipo);
    // Appends a step; false when the list is being walked or has no room (the caller keeps it).
    bool AddPaso(AccionScript* paso);

    // The movement services the steps call; without a movement manager they do nothing and the
    // status is idle (3).
    void StopConPatrulla();
    void Stop();
    void AbortaOrden();
    int32_t GetEstadoMovimiento() const;
    void CambiarPosturaHacia(int32_t postura, Bicho* objeto);
    void CambiarPosturaYa(int32_t postura);
    // The walking posture: 5 lying or crouched, the logical posture above 8, else 0.
    int32_t GetPosturaSegunEstado() const;

    // The step part of the saved block.
    int SerializaPasos(int grabar, StreamGrabacion* s);

    // Without a hit pending and in no state that refuses orders.
    static constexpr uint32_t kImpactoPendiente = 0x80000000u;
    static constexpr uint32_t kRechazaOrdenes = 0x8 | 0x80 | 0x40000 | 0x80000;

    // Told of every change of a person's mode or of the task of that mode (test reports).
    static inline void (*s_CambioModo)(const Bicho* bicho, int32_t modo, int32_t tarea) = nullptr;

    uint32_t estado = 0x1000;
    uint8_t quiereCombatir = 0;
    GestorMovimiento* gestorMovimiento = nullptr; // not created by the stand-in
    int32_t tareaAccion = 0;
    int32_t faseAccion = 0;
    AccionScript* pasoActivo = nullptr;
    Orden ordenPendiente;
    int32_t modo = 1;
    int32_t modoAnterior = 1;
    ListaEnlazada<AccionScript*> pasos;

private:
    void LiberaPasos();
    // The task of the current mode, as the report shows it.
    int32_t TareaDeModo() const;
    void AvisaCambio(int32_t modoAntes, int32_t tareaAntes);
    int LeeAcciones(NodoMsb* lista);
};
