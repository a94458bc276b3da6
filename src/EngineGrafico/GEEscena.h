// The engine side of one scenario: its viewpoints or cameras, the object lists, the views that
// show it, scene lights, linked scenes, water and the description read from its scene file.
#pragma once

#include "EngineGrafico/GEAgua.h"
#include "EngineGrafico/GEBufferFondo.h"
#include "EngineGrafico/GECapaSuperposicion.h"
#include "EngineGrafico/GEFicheroEscena.h"
#include "EngineGrafico/GEFondo3D.h"
#include "EngineGrafico/GEFondoObjetos.h"
#include "EngineGrafico/GEGestorBloques.h"
#include "EngineGrafico/GEProyeccion.h"
#include "LibreriaGrafica/GEAreaDibujo.h"
#include "utils/ListaEnlazada.h"

#include <cstdint>

class AmbienteTormenta;
class EnlaceEscenarios;
class GECargadorDinamico;
class GELuzEscena;
class GEObjeto3D;
class GEPuntoVista;
class GETransformacionColor;
class GEVista;
class GEVolumenFondo;

class GECamara {
public:
    void SetDatos(GEFondo3D* f) { datos = f; }
    void SetAngulos(uint32_t g, uint32_t i, const Vec2& offset) {
        giro = g;
        inclinacion = i;
        offsetX = offset.x;
        offsetY = offset.y;
        cambiada = 1;
    }

    GEFondo3D* datos = nullptr;
    GEBufferFondo buffer;
    uint32_t giro = ANGULO_180;
    uint32_t inclinacion = ANGULO_90;
    float offsetX = 0.0f, offsetY = 0.0f;
    uint8_t cambiada = 0;
};

struct EscenaEnlazada {
    GEEscena* escena = nullptr;
    EnlaceEscenarios* enlace = nullptr;
};

class GEEscena {
public:
    // Low four bits of estado: the kind of scene; bit 0x10: ready.
    enum : uint32_t { TIPO_PUNTOS_VISTA = 1, TIPO_CAMARAS = 2, ESTADO_LISTA = 0x10 };
    // The lists in memory order.
    enum { LISTA_TIPO0, LISTA_TIPO2, LISTA_TIPO1, LISTA_A, LISTA_B, LISTA_TIPO3, LISTA_TIPO4, NUM_LISTAS };
    static constexpr int kMaxHuecos = 8;

    GEEscena();
    ~GEEscena();
    GEEscena(const GEEscena&) = delete;
    GEEscena& operator=(const GEEscena&) = delete;

    int Carga(const char* datos, int32_t id, const char* fichero, const char* paleta, const char* datos2,
              GECargadorDinamico* cargador, int nivel);
    int CreaVacia(int32_t id, uint32_t numCamaras);
    void Libera();
    GETransformacionColor* SetTransformacionColor(GETransformacionColor* t, bool recalcula);
    int CargaFondo(const char* fichero);
    void LiberaFondo();
    void CargaAgua(bool sustituta);
    void SetAmbienteTormenta(AmbienteTormenta* a);

    GEPuntoVista* GetPuntoVista(int i) const;
    int GetIndicePuntoVista(const GEPuntoVista* p) const;
    GECamara* GetCamara(int i) const;
    int GetIndiceCamara(const GECamara* c) const;
    int SetPuntosVistaActivos(uint32_t mascara, bool cargar, bool quitarPartes, bool prepararPartes);
    int ActivaPuntoVista(int i, int nivel);
    void DesactivaPuntoVista(int i);
    void InvalidaCamaras();
    int SetPosElementoFondo(unsigned puntoVista, const char* nombre, const Vec2& pos);
    int RenderFondo(const GEProyeccion& p, const GERectangulo& rect, bool recorta, GEBufferFondo* buffer, float zoom,
                    float zoomInverso);

    GEVista* CreaVista();
    void QuitaVista(GEVista* v);
    void SetRegionVistas(int puntoVista, int entrada, int columna, int fila);
    bool IsVisible();
    GELuzEscena* CreaEnlace();
    void QuitaEnlace(GELuzEscena* l);

    GEObjeto3D* CreaObjeto(int32_t tipo);
    // An object in one of the seven lists by memory order (the extra lists A and B have no kind).
    GEObjeto3D* CreaObjetoEnLista(int lista);
    void QuitaObjetoDeLista(int lista, GEObjeto3D* o);
    int AddObjeto(GEObjeto3D* o, unsigned tipo);
    int PasaObjetoAEscena(GEEscena* destino, GEObjeto3D* o);
    void QuitaObjeto(GEObjeto3D* o);
    // The list of a kind (0-4), null for any other.
    ListaEnlazada<GEObjeto3D*>* GetListaTipo(int32_t tipo);
    ListaEnlazada<GEObjeto3D*>& GetLista(int i) { return listas[i]; }

    bool AddEscenaEnlazada(GEEscena* otra, EnlaceEscenarios* enlace);
    void QuitaEscenaEnlazada(int32_t id);
    bool IsEscenaEnlazada(int32_t id);

    void Update();
    void UpdateObjetos();
    void PreparaDibujo(GEPuntoVista** huecos, unsigned* numHuecos);
    void AvanzaObjetos();

    // Reads the block description section from the reader's stream: 0, or the failure's code.
    static int LeeDescripcion(LectorDescripcion& lector, GEEscena* escena);

    // Called by the scene file reader.
    int CreaPuntosVista(uint32_t n);
    int CreaVolumenes(uint32_t n);
    void LiberaPuntosVista();
    // The footprints of every background volume for viewpoint i, and their removal.
    void PreparaPartesPuntoVista(int i);
    void QuitaPartesPuntoVista(int i);

    bool IsLista() const { return (estado & ESTADO_LISTA) != 0; }
    uint32_t GetTipo() const { return estado & 0xF; }

    int32_t id = 0;
    uint32_t estado = 0;
    GETransformacionColor* transformacion = nullptr;
    int32_t colorFondo = 0;
    uint32_t numPuntosVista = 0;
    // The last viewpoint is an extra one, outside the ordinary cycle.
    uint8_t puntoVistaExtra = 0;
    int32_t valorFichero = 1;
    int32_t etiqueta = 0;
    uint8_t tormenta = 0;
    float tiempoTormenta = 0.0f;
    uint8_t nieve = 0, lluvia = 0;
    AmbienteTormenta* ambiente = nullptr;
    GEPuntoVista* puntosVista = nullptr;
    GECamara* camaras = nullptr;
    GEAgua agua;
    GECargadorDinamico* cargador = nullptr;
    ListaEnlazada<GEVista*> vistas;
    ListaEnlazada<GELuzEscena*> luces;
    ListaEnlazada<GEObjeto3D*> listas[NUM_LISTAS];
    ListaEnlazada<EscenaEnlazada*> enlazadas;
    uint32_t numVolumenes = 0;
    GEVolumenFondo* volumenes = nullptr;
    GEFondo3D fondo3D;
    GEFicheroEscena lector;
    GEFondoObjetos objetosFondo;
    GECapaSuperposicion superbitmaps;
    GEGestorBloques bloques;
    uint32_t ticks = 0;
    uint8_t aguaSustituta = 0;
    char* fichero = nullptr;
    uint16_t* paletaAguaNoche = nullptr;
    GEEscena* escenaEnlazadora = nullptr;

private:
    void LimpiaCampos();
    void LiberaTodo();
    // A viewpoint just loaded: the block manager applies its blocks. False when that failed.
    bool MarcaCargado(int i);
    void BorraLista(ListaEnlazada<GEObjeto3D*>& l);
};
