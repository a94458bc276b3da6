// A patrol perceives as one body: what its soldiers see, hear and are hit by, and the messages
// they pass on, become stimulus records queued by urgency, with the known targets of an alert.
#pragma once

#include "Juego/Bichos/InstantaneaPosicion.h"
#include "Juego/Bichos/Objetivo.h"
#include "Juego/Bichos/RefSegura.h"
#include "Juego/Geometria/PosMundo.h"

#include <cstdint>
#include <vector>

class Bicho;
class EntePatrulla;
struct EntradaPercibida;
struct PuntoManejo;
struct Ruido;
class StreamGrabacion;

// Stimulus kinds with a name of their own.
constexpr int32_t EPT_NINGUNO = 52;
constexpr int32_t EPT_LIMPIO = 54;
constexpr int32_t kNumTiposEstimuloPatrulla = 52;

struct EstimuloPatrulla {
    static constexpr int32_t kDuracion = 1500;

    EstimuloPatrulla() = default;
    EstimuloPatrulla(const EstimuloPatrulla& o) { *this = o; }
    EstimuloPatrulla& operator=(const EstimuloPatrulla& o);

    // Kind 54, every word 0, the full life; `valido` stays.
    void Limpia();
    // Kind 52 (none), valid.
    void Init();
    bool IsIgual(const EstimuloPatrulla& o) const;
    // 52 - kind: the higher, the more urgent.
    int32_t GetNivel() const { return kNumTiposEstimuloPatrulla - tipo; }
    bool IsLeve() const { return GetNivel() < 29; }
    Bicho* GetBicho() const;
    PuntoManejo* GetObjeto() const;
    void SetBicho(Bicho* b);
    void SetObjeto(PuntoManejo* p);
    // The record was about an entity or a handling point that has gone since.
    bool IsHuerfano() const { return conSujeto && !bicho.objetivo && !objeto.objetivo; }
    // The valid byte; when set the heading, kind, data and life words, the valid byte again, the
    // entity, the handling point (as its owner) and the place. A load starts from `Init` and takes
    // the owner's handling point in the world; an owner without one loads as a record whose
    // subject has gone. 1 on failure, with the valid byte cleared.
    int Serializa(int grabar, StreamGrabacion* s);

    RefSegura bicho;
    RefSegura objeto;
    PosMundo pos;
    uint32_t rumbo = 0;
    int32_t tipo = EPT_LIMPIO;
    int32_t dato = 0;
    int32_t duracion = kDuracion;
    uint8_t valido = 0;
    // Set when the record was made about an entity or a handling point.
    uint8_t conSujeto = 0;
};

int32_t PrioridadEstimulo(const EstimuloPatrulla& e);

// A known target of the alert and whether it has been handed out.
struct ObjetivoConocido {
    Objetivo objetivo;
    uint8_t asignado = 0;
};

class PercepcionPatrulla {
public:
    PercepcionPatrulla() = default;
    ~PercepcionPatrulla() { Libera(); }
    PercepcionPatrulla(const PercepcionPatrulla&) = delete;
    PercepcionPatrulla& operator=(const PercepcionPatrulla&) = delete;

    int Init();
    int SetPatrulla(EntePatrulla* p) {
        patrulla = p;
        return 0;
    }
    void Limpia();
    void Libera();

    // Above 28 the level stores 29; the value stored is returned.
    uint32_t SetNivel(uint32_t n);
    uint32_t GetNivel() const { return nivel; }
    void SetIgnorado(int32_t tipo, uint8_t b);
    bool IsAdmisible(int32_t tipo) const;
    void Descarta(const EstimuloPatrulla& e);
    void AnadeConocido(Bicho* b);
    bool IsConocido(const Bicho* b) const;

    // A soldier's forwarded message.
    void RecibeMensaje(int32_t codigo, intptr_t datos);
    // A soldier's sightings (last to first), the dummies he sees (each taken as the handling point
    // it carries, where it was seen) and what he hears.
    void AnadeVisto(const std::vector<EntradaPercibida>* bichos, const std::vector<EntradaPercibida>* puntos,
                    const std::vector<Ruido*>* sonidos);
    // Whoever hit a soldier.
    void AnadeAgresor(const Objetivo& o);
    void PreTick();
    // The most urgent stimulus; `valido` 0 when the queue is empty.
    void Siguiente(EstimuloPatrulla& out);
    void Vacia();
    // The initialised byte; when set the queue, the discarded records, the known targets, the
    // known entities, the bodies seen, the snapshot, then the level, the ignored kinds, the
    // reserved byte and the initialised byte again. A load empties the perception first and keeps
    // its patrol. 1 on failure, leaving the perception empty.
    int Serializa(int grabar, StreamGrabacion* s);

    const std::vector<EstimuloPatrulla>& GetCola() const { return cola; }
    std::vector<ObjetivoConocido>& GetObjetivosConocidos() { return objetivosConocidos; }
    const std::vector<ObjetivoConocido>& GetObjetivosConocidos() const { return objetivosConocidos; }
    size_t GetNumDescartados() const { return descartados.size(); }
    InstantaneaPosicion& GetInstantanea() { return instantanea; }
    bool IsInicializada() const { return inicializada != 0; }

    // A locked list takes no new record.
    uint8_t colaBloqueada = 0;
    uint8_t descartadosBloqueados = 0;
    uint8_t conocidosBloqueados = 0;

private:
    EstimuloPatrulla ClasificaBicho(Bicho* e, const PosMundo& pos);
    EstimuloPatrulla ClasificaObjeto(PuntoManejo* p, const PosMundo& pos);
    EstimuloPatrulla ClasificaSonido(const Ruido& r);
    EstimuloPatrulla ClasificaMensaje(int32_t codigo, intptr_t datos);
    // Classifies a target's entity or handling point at the target's position.
    void ClasificaObjetivo(const Objetivo& o);
    void Relevo(Bicho* e);
    void Contenidos(Bicho* e);
    void Anade(const EstimuloPatrulla& e);
    void AnadeSiNueva(const EstimuloPatrulla& e);
    void Encola(const EstimuloPatrulla& e) { AnadeSiNueva(e); }
    bool EnCola(const EstimuloPatrulla& e) const;
    void AnadeObjetivoConocido(const EstimuloPatrulla& e);

    bool Visible(const Bicho* e) const;
    bool CercaDeMiembro(const Bicho* e) const;
    bool Alertable(const Bicho* e) const;
    bool VisibleSinAlarma(const Bicho* e) const;
    bool VistoPorMiembro(const Bicho* e) const;
    bool EsAgresorDeSoldado(const Bicho* e) const;
    bool LiderPuedeCoger(Bicho* e) const;

    std::vector<EstimuloPatrulla> cola;
    std::vector<ObjetivoConocido> objetivosConocidos;
    std::vector<EstimuloPatrulla> descartados;
    InstantaneaPosicion instantanea;
    EntePatrulla* patrulla = nullptr;
    std::vector<RefSeguraConValor> cuerposVistos;
    std::vector<RefSeguraConValor> conocidos;
    uint32_t nivel = 0;
    uint8_t ignorado[kNumTiposEstimuloPatrulla] = {};
    uint8_t reservado = 0;
    uint8_t inicializada = 0;
};
