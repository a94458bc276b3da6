// The drama manager: a queue of dramatic events about the player's characters, the foremost shown
// in the dramatic viewer, the binocular information window under it, the game screen's dramatic
// focus, and its saved part inside the viewer manager's.
#pragma once

#include "Pantalla/SupraInterfaz/EventoDrama.h"

#include <cstdint>
#include <list>
#include <memory>

class GestorVisores;
class StreamGrabacion;
class VentanaInfoPrismaticos;
struct PeticionVistaDramatica;

class GestorDrama {
public:
    explicit GestorDrama(GestorVisores* visores = nullptr);
    ~GestorDrama();
    GestorDrama(const GestorDrama&) = delete;
    GestorDrama& operator=(const GestorDrama&) = delete;

    // Clears events, queue, flags and ids and makes the information window: 0, or 1 (left
    // uninitialised) when the window cannot be made.
    int Init();
    void Libera();
    // The new event's id, or -1 when refused (no id is used then). An event that is not queued
    // still takes an id.
    int32_t AddEvento(Bicho* bicho, int32_t tipo, Bicho* objetivo);
    int32_t AddEventoCamara(Bicho* bicho, const PlanoCamara& plano, int32_t tipo);
    // A camera shot of the character where it stands, with the main viewer's turn, tilt and zoom.
    int32_t AddEventoCamaraBicho(Bicho* bicho);
    void RemoveEvento(int32_t id) { RemoveEventoCola(id); }
    void RemoveEventoCola(int32_t id);
    // Whether a queued entity event is about that entity.
    bool HasBicho(const Bicho* bicho) const;
    // Brings the first queued event of that entity and kind to the front.
    void AdelantaEvento(Bicho* bicho, int32_t tipo);
    // Once per frame.
    void Update();
    // The saved part (presence word excluded); 0, or 1 on failure (the manager is then left
    // uninitialised without its window).
    int Serializa(int grabar, StreamGrabacion* s);
    // After a load: the information window again, put up when it was. 0, or 1 when it cannot be made.
    int PostCarga();

    const std::list<EventoDrama>& GetCola() const { return cola; }
    const EventoDrama& GetActual() const { return actual; }
    VentanaInfoPrismaticos* GetVentanaInfo() const { return ventanaInfo.get(); }

    uint8_t inicializado = 0;
    EventoDrama actual, anterior;
    uint8_t vistaActiva = 0;
    uint8_t infoMostrada = 0;
    int32_t siguienteId = 0;
    uint32_t giroRecordado = 0, inclinacionRecordada = 0;

private:
    struct Plano {
        float pos[3] = {};
        PoligonoSuelo* poligono = nullptr;
        int32_t escenario = 0;
        float inclinacion = 0, giro = 0; // degrees
        int32_t overlay = 0;
    };
    void QuitaInfo();
    void TerminaVista();
    void TerminaEvento();
    void PonInfo(Bicho* observado);
    bool IsNuevo() const { return actual.id != anterior.id; }
    bool GetPlanoAccion(Plano& p) const;
    bool GetPlanoBicho(Plano& p) const;
    void Abre(const Plano& p, float zoom, int32_t vista, bool nuevo);
    void MuestraEventoAccion();
    void MuestraEventoBicho();
    void MuestraEventoObservado();
    void MuestraEventoCamara();
    void ActualizaFoco();
    void MuestraActual();
    void InsertaDelante(const EventoDrama& e);

    GestorVisores* visores;
    std::list<EventoDrama> cola;
    std::unique_ptr<VentanaInfoPrismaticos> ventanaInfo;
    RefSegura bichoInfo;
};
