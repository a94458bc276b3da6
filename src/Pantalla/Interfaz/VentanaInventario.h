// The inventory and exchange window: the backpack grid of a character (the owner) beside that of
// an exchange partner, the four buttons and the row of candidates' portraits. Nothing moves by the
// window itself: every change is an order given to a character's panel, and the window stays
// locked until the character reports the order done.
#pragma once

#include "LibreriaGrafica/GEAreaDibujo.h"
#include "Pantalla/Interfaz/EfectoAparicion.h"
#include "Sonido/EventoInput.h"

#include <cstdint>
#include <memory>
#include <vector>

class Bicho;
class BotonInventario;
class GEBitmapRLE;
class GestorLibreriasGraficas;
class GestorVentanas;
class InventarioIntercambio;
class RejillaInventario;
class RetratoInventario;
class V_Ventana;
struct GEModoVideo;
struct Orden;

// The gamepad's browsing and moving of items between the two grids.
class NavegacionInventario {
public:
    enum { NAVEGANDO = 0, MOVIENDO = 1 };
    // A pad button index: 0-3 face buttons, 4-7 up, down, left, right, 8 start, 9 and 10 the two
    // further buttons; conDiez: button 10 is held.
    void OnBoton(InventarioIntercambio& v, int32_t boton, bool conDiez);
    int32_t estado = NAVEGANDO;
};

class InventarioIntercambio {
public:
    enum Modo {
        MODO_NADA = 0,
        MODO_EXAMINAR = 1,
        MODO_INTERCAMBIO = 2,
        MODO_USAR = 3,
        MODO_ARRASTRE = 4,
        MODO_MANDO = 5
    };
    enum Tipo { TIPO_DUENO_ALIADO = 1, TIPO_DUENO_AJENO = 2, TIPO_PAREJA_ALIADA = 3, TIPO_PAREJA_AJENA = 4 };
    enum Boton { BOTON_INTERCAMBIAR = 1, BOTON_EXAMINAR = 2, BOTON_SALIR = 3, BOTON_USAR = 4 };
    enum Division { DIVISION_NINGUNA = 0, DIVISION_UNIDAD = 1, DIVISION_CARGADOR = 2 };
    // Outcomes of a drop.
    enum Destino { DESTINO_SUELO = 0, DESTINO_JUNTA = 1, DESTINO_COLOCA = 2, DESTINO_RECHAZO = 3 };
    // Where the grids stand on the screen, whatever the video mode.
    static constexpr int32_t kXRejillaDueno = 2, kXRejillaPareja = 302, kYRejillas = 145;
    static constexpr int32_t kYBotones = 100;
    // Two characters closer than this (squared) may exchange.
    static constexpr float kDistancia2Intercambio = 5000.0f;

    struct EvaluacionDestino {
        int32_t destino = DESTINO_SUELO;
        bool rechazado = false;
        RejillaInventario* rejilla = nullptr;
        int32_t columna = 0, fila = 0;
        // The one other item the footprint covers, or the equal item of a merge.
        Bicho* otro = nullptr;
    };

    InventarioIntercambio();
    ~InventarioIntercambio();
    InventarioIntercambio(const InventarioIntercambio&) = delete;
    InventarioIntercambio& operator=(const InventarioIntercambio&) = delete;

    // The four buttons and the navigation; the sounds preloaded. 1 on any failure.
    int Init(GestorLibreriasGraficas* graficos, GestorVentanas* arbol);
    // The controls released without any order.
    void Libera();
    GestorLibreriasGraficas* GetGraficos() const { return graficos; }

    void SetDueno(Bicho* dueno, bool examinarIntercambiar, bool salirUsar);
    void SetCompanero(Bicho* pareja);
    // The partner the window opens with (the character robbed, the body or container examined): it
    // stays the partner while near, whatever its kind.
    void SetCompaneroAbierto(Bicho* pareja);
    static bool EstaCercaParaIntercambio(const Bicho* a, const Bicho* b);
    // Whether the character may stand in the portrait row beside the owner.
    bool IsCandidato(const Bicho* b) const;

    void Actualiza();
    void Draw(GEAreaDibujo& area);
    void OnEvento(const EventoInput& e);
    int32_t GetCursor() const { return cursor; }

    // What the controls report.
    void OnBoton(int32_t id);
    void CancelaModo();
    void OnRatonCelda(RejillaInventario* rejilla, int32_t columna, int32_t fila);
    void OnRatonArrastre(int32_t x, int32_t y);
    void OnClickRetrato(Bicho* b);
    void OnClickCelda(RejillaInventario* rejilla, const EventoInput& e, int32_t columna, int32_t fila);
    void OnClickDerechoCelda(RejillaInventario* rejilla, const EventoInput& e, int32_t columna, int32_t fila);

    // The outcome of dropping the item in the hand where its image stands now.
    EvaluacionDestino EvaluaDestino() const;
    // The drop: kind 1 into the owner's grid, kinds 3 and 4 into either.
    void SueltaEnDueno();
    void SueltaEnDosRejillas();
    // The moving order through the panel of panelDe (the source owner, else the target owner).
    void DaOrdenMovimiento(Bicho* panelDe, Bicho* objeto, int32_t columna, int32_t fila, int32_t flag, Bicho* origen,
                           Bicho* destino);
    void SueltaAlSuelo(Bicho* objeto);
    bool PuedeSoltarAlSuelo(const Bicho* objeto) const;
    // The character carried out the last order: unlocked, nothing pending.
    void OrdenTerminada();
    void Cierra();

    // The gamepad's selection: the first item of a grid (rows top to bottom, columns left to right).
    bool SeleccionaPrimero(RejillaInventario* rejilla);

    bool IsArrastrando() const { return modo == MODO_ARRASTRE; }
    bool IsAbierta() const { return rejillaDueno != nullptr; }

    // Orders go to the panel of the character (or the active panel with none); false when there is
    // no panel to take them. Tests set the hook.
    static inline bool (*s_Orden)(Bicho* panelDe, const Orden& o) = nullptr;
    // The keyed interface sounds; tests set the hook.
    static inline void (*s_Sonido)(int32_t clave) = nullptr;

    uint8_t bloqueado = 0;
    int32_t modo = MODO_NADA;
    int32_t tipo = TIPO_DUENO_ALIADO;
    NavegacionInventario navegacion;
    BotonInventario* botones[4] = {};
    BotonInventario* botonActivo = nullptr;
    Bicho* dueno = nullptr;
    Bicho* pareja = nullptr;
    Bicho* parejaAbierta = nullptr;
    RejillaInventario* rejillaDueno = nullptr;
    RejillaInventario* rejillaPareja = nullptr;
    std::vector<RetratoInventario*> retratos;
    // The drag: the item in the hand, its grid, the image's corner and half the item's size.
    Bicho* arrastrado = nullptr;
    RejillaInventario* rejillaOrigen = nullptr;
    int32_t arrastreX = 0, arrastreY = 0, mitadAncho = 0, mitadAlto = 0;
    // The gamepad: the selected item, its grid and the moving cell.
    Bicho* seleccionMando = nullptr;
    RejillaInventario* rejillaMando = nullptr;
    int32_t columnaMando = 0, filaMando = 0;
    int32_t cursor = 0;
    uint8_t refrescar = 0, parejaAjena = 0;
    // A split: one unit off a stack, or a magazine or rag out of its holder (network games). The
    // magazine or rag is only the window's: the source item stands for it until the order makes it.
    int32_t division = DIVISION_NINGUNA;
    uint8_t temporal = 0;
    // The picture box: a collectable's icon revealed and then faded, from its corner, until the
    // effect ends.
    EfectoAparicion revelado;
    GEBitmapRLE* imagenCaja = nullptr;
    int32_t xCaja = 0, yCaja = 0;
    uint8_t cajaVisible = 0;

private:
    friend class NavegacionInventario;
    bool DaOrden(Bicho* panelDe, const Orden& o);
    void Sonido(int32_t clave);
    void ApagaBoton();
    void QuitaPareja();
    void CreaRetratos(const std::vector<Bicho*>& candidatos);
    void BorraRetratos();
    void Cuelga(V_Ventana* w);
    void Descuelga(V_Ventana* w);
    void EmpiezaArrastre(RejillaInventario* rejilla, Bicho* objeto, int32_t x, int32_t y);
    void TerminaArrastre();
    void Suelta(RejillaInventario* rejilla, Bicho* destinoDueno);
    void MarcaPendiente(Bicho* objeto);
    // Shows the collectable's icon in the picture box over its cell of the partner's grid, or at
    // the screen corner without a partner.
    void MuestraCaja(const Bicho* objeto, int32_t columna, int32_t fila);
    void OcultaCaja();
    RejillaInventario* RejillaDeDueno(const Bicho* b) const;
    bool PuedoControlar(const Bicho* b) const;
    void GetHuella(const Bicho* objeto, int32_t& ancho, int32_t& alto) const;

    GestorLibreriasGraficas* graficos = nullptr;
    GestorVentanas* arbol = nullptr;
};

// The holder made with each mission: the window and the graphic set all its controls draw from.
class VentanaInventario {
public:
    VentanaInventario();
    ~VentanaInventario();
    VentanaInventario(const VentanaInventario&) = delete;
    VentanaInventario& operator=(const VentanaInventario&) = delete;

    // INVENTARIO.GRL, then the grid and icon libraries of every entity of the world; 0, or 1 with
    // everything released and a message naming the file that failed.
    int Load();
    void Libera();
    bool IsInicializado() const { return valido != 0; }
    void NotificaModoVideo(const GEModoVideo&) {}

    // The owner and partner kept by the interface are handed to the window.
    void Abre(Bicho* dueno, Bicho* pareja);
    void Actualiza();
    void Open() { Actualiza(); }
    void Draw(GEAreaDibujo& area);
    void OnEvento(const EventoInput& e);
    int32_t GetCursor() const;
    // An order of the window, or an item use from it, was carried out.
    void TerminaUso();
    InventarioIntercambio* GetVentana() const { return ventana.get(); }
    GestorLibreriasGraficas* GetGraficos() const { return graficos.get(); }
    const char* GetError() const { return error; }

    uint8_t valido = 0;

private:
    int CargaLibreria(const char* nombre);

    std::unique_ptr<InventarioIntercambio> ventana;
    std::unique_ptr<GestorLibreriasGraficas> graficos;
    char error[200] = {};
};

extern VentanaInventario* g_VentanaInventario;
