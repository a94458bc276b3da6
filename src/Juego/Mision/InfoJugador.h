// What the objectives window shows: objectives, secondary objectives, hints and zones with their
// visible and achieved marks, the events that change them and the sequences of actions that
// events run (section INFOJUG).
#pragma once

#include <cstdint>
#include <vector>

class ListaZonasHuida;
class ListaZonasMapa;
class NodoMsb;
class StreamGrabacion;

class InfoJugador {
public:
    enum : int32_t { PISTA = 0, OBJETIVO = 1, OBJETIVO_SEC = 2, ZONA = 3 };
    enum : int32_t {
        OCULTAR_TODO = 0,
        CONSEGUIDO = 1,
        NO_CONSEGUIDO = 2,
        VISUALIZAR = 3,
        OCULTAR = 4,
        VIS_ZONA = 5,
        OCULTAR_ZONA = 6
    };

    struct Entrada { // 40 bytes; the first 38 are saved
        int32_t tipo = 0;
        uint8_t visible = 0;
        uint8_t conseguido = 0;
        char nombre[32] = {};
    };
    struct Enlace { // 20 bytes
        int32_t entrada = 0;
        int32_t visiblePor = 0;
        int32_t ocultoPor = 0;
        int32_t conseguidoPor = 0;
        int32_t pendientePor = 0;
    };
    struct Accion { // 16 bytes
        int32_t tipo = -1;
        int32_t entrada = -1;
        int32_t zona = -1;
        int32_t tipoLista = 0;
    };
    struct Secuencia {
        char nombre[32] = {};
        int32_t evento = -1;
        uint8_t soloUnaVez = 1;
        uint8_t ejecutada = 0;
        std::vector<Accion> acciones;
    };

    // 0, or 1 when an entry or a sequence cannot be read (the table is then not loaded). Zone
    // actions look their zones up in "zonas".
    int Load(const NodoMsb* nodo, const ListaZonasMapa* zonas);
    void Libera();
    int32_t GetIndice(const char* nombre) const;
    static int32_t GetTipoEntrada(const char* nombre);
    static int32_t GetTipoAccion(const char* nombre);
    void AplicaAccion(int32_t tipo, int32_t indice);
    void OnEvento(int32_t codigo);
    void EjecutaSecuencia(int32_t indice);
    uint32_t CuentaTipo2() const;
    uint32_t CuentaTipo2Marcados() const;

    int Serializa(int grabar, StreamGrabacion* s);

    uint8_t cargado = 0;
    std::vector<Entrada> entradas;
    std::vector<Secuencia> secuencias;
    // Room for one link per entry; the first numEnlaces are used.
    std::vector<Enlace> enlaces;
    uint32_t numEnlaces = 0;
    // Where zone actions mark zones (the mission's marked zones; not owned).
    ListaZonasHuida* marcadas = nullptr;

private:
    int LoadEntrada(const NodoMsb* e, int32_t tipo);
    int LoadSecuencia(const NodoMsb* e, Secuencia& s, const ListaZonasMapa* zonas);
};
