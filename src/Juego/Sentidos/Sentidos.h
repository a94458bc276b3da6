// The senses of an entity (its vision, hearing and smell) and the perception component of the
// soldiers: once per tick it gathers what the owner sees, hears and is told into the one stimulus
// that matters most, and merges it into the queue of pending stimuli the owner reacts to.
#pragma once

#include "Juego/Bichos/RefSegura.h"
#include "Juego/Sentidos/Estimulo.h"
#include "Juego/Sentidos/Oido.h"
#include "Juego/Sentidos/Olfato.h"
#include "Juego/Sentidos/TablaEstimulos.h"
#include "Juego/Sentidos/Vista.h"
#include "Juego/Sentidos/VistaTriangular.h"
#include "Juego/UtilesCompor/GestorBase.h"

#include <cstdint>
#include <vector>

class Bicho;
class StreamGrabacion;
struct Ruido;

// What an entity answers on event 81: the answer 0..6 and the entity or handling point it names.
struct RespuestaAlerta {
    int32_t respuesta = 0;
    Bicho* bicho = nullptr;
    PuntoManejo* punto = nullptr;
};

class Sentidos : public GestorBase {
public:
    static constexpr uint32_t OPCION_SIN_CUERPOS = 0x4;

    struct EstadoTipo {
        uint8_t habilitado = 0;
        int32_t cuentaAtras = 0;
    };
    // A growable list of seen entities, with the sizes its saved form keeps.
    struct ListaVistos {
        std::vector<RefSeguraConValor> elementos;
        int32_t capacidad = 8;
        int32_t paso = 4;
        void Add(Bicho* b, uint32_t valor = 0);
        void Vacia() { elementos.clear(); }
    };
    // A handle into the world's shared-stimulus registry.
    struct RuidoDiferido {
        int32_t clave = -1;
        int32_t subclave = 0;
    };

    Sentidos();
    ~Sentidos() { Release(); }
    Sentidos(const Sentidos&) = delete;
    Sentidos& operator=(const Sentidos&) = delete;

    void Init();
    void Reset();
    void Release();
    void SetBicho(Bicho* b) { bicho = b; }
    void ClearBicho() { bicho = nullptr; }
    Bicho* GetBicho() const { return bicho; }

    void Update();

    void EnableAllEstimulos();
    // A zero-terminated list of kinds; kinds of 52 and more are passed over.
    void DisableEstimulos(const int32_t* lista);
    void SetCuentaAtras(int32_t tipo, int32_t ticks);
    void SetBichoExcluido(Bicho* b, bool excluye);
    void SetModoVista(int32_t modo);
    void BloqueaVista();
    void DesbloqueaVista();
    void MarcaVisto(Bicho* b);
    // A body dealt with (looked at, warned, left to others): it raises no body kind any more.
    void ProcesaAyudas(Bicho* b);
    void LiberaRuidosPendientes();
    // An entity event the owner forwards, as a posted stimulus.
    void HandleMensaje(int32_t evento, intptr_t objeto);
    void AddEstimuloRef(const Objetivo& objetivo);
    // A seen door or window the entity uses; a seen track that kept the entity's mark for fewer
    // than limite ticks (none while the tick holds a stimulus of a track's weight or more); a seen
    // hiding place that holds the entity.
    Bicho* FindEnListaA(const Bicho* b) const;
    Bicho* FindEnListaB(const Bicho* b, int32_t limite) const;
    Bicho* FindEnListaC(const Bicho* b) const;

    // One zero byte while not initialised; 0, or 1 when a part fails (the lists freed, the senses
    // left uninitialised).
    int Serializa(int grabar, StreamGrabacion* s);

    // The wait of the easy difficulty in ticks: the global parameter at difficulty 0, halved at 1,
    // quartered at 2; 0 without the parameter.
    static int32_t GetEsperaModoFacil();

    uint8_t inicializado = 0;
    uint8_t percibe = 0;
    Estimulo estimuloTick;
    Estimulo estimuloReserva;
    EstadoTipo estimulos[kNumEstimulos];
    int32_t cuentasActivas = 0;
    ListaVistos puertasVistas, pistasVistas, esconditesVistos;
    // Bodies noticed; the value is the handled byte.
    ListaVistos vistos;
    ListaEstimulos pendientes;
    int32_t umbral = 0;
    uint8_t sinEspera = 0;
    uint8_t usaVista = 0, usaOido = 0, usaAvisos = 0;
    uint8_t reservado1 = 0, reservado2 = 0;
    int32_t reservado3 = 0, reservado4 = 0;
    uint8_t veActores = 0;
    uint8_t reservado5 = 0;
    std::vector<Estimulo> avisos;
    int32_t capacidadAvisos = 6, pasoAvisos = 4;
    RefSegura bichoExcluido;
    uint8_t nuevoEstimulo = 0;
    uint8_t nuevoEstimuloTick = 0;
    uint8_t releer = 0;
    uint8_t vistaBloqueada = 0;
    uint8_t colorGuardado[3] = {};
    int32_t opciones = 0;
    int32_t modoVista = 0;
    uint8_t recogido = 0;
    std::vector<RuidoDiferido> ruidosDiferidos;
    int32_t bloqueoDiferidos = 0;
    uint8_t puedeInvestigar = 0;
    Objetivo objetivoEspera;
    int32_t cuentaEspera = 0;

private:
    enum Empate { EMPATE_ESTRICTO, EMPATE_DISTANCIA, EMPATE_SIEMPRE, EMPATE_PALABRA };

    bool Puerta(int32_t tipo) const;
    // The offer rule: true when the kind took the held stimulus's place (its kind set, its data
    // left for the caller).
    bool Ofrece(int32_t tipo, Empate empate, float distancia, uint32_t palabra, bool conPuerta);
    bool Actor(const Bicho* b) const;
    Bicho* GetExcluido() const;

    void RecogeInstantanea();
    void RecogeDiferidos();
    void RecogeVista(Bicho* e, uint8_t claro, const PosMundo& pos);
    // A dummy the owner's vision holds, classified by its entity's first perception word.
    void RecogeDummy(Dummy* d, uint8_t claro);
    void EnemigoVisto(Bicho* e, const PosMundo& pos, bool conPuerta, bool con172, bool conCompania);
    void Cuerpo(Bicho* e, const PosMundo& pos, int32_t primero, int32_t yaVisto);
    void RecogeOido();
    void RecogeAvisos();
    void EsperaModoFacil();
    bool Difiere();
    void Fusiona();

    Bicho* bicho = nullptr;
};
