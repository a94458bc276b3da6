// The items panel: the controls of INTERFAZ.MSB on 13 pages and in 7 groups, their state records
// every tick, clicks and keys to the interface manager, and the saved MULTI choices.
#pragma once

#include "Pantalla/Interfaz/ControlTerminal.h"
#include "Pantalla/Interfaz/ElementosItems.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class ControlMulti;
class DocumentoMsb;
class GestorCursores;
class PanelCarasConsola;
class PanelCursoresConsola;
class PanelElementosConsola;
class GELibreriaGrafica;
class GestorLibreriasGraficas;
class GestorInterfaz;
class StreamGrabacion;
class V_Ventana;
struct RegistroLibreta;
struct EventoInput;
struct PuntoVentana;

// A BOTONES record: the graphic set a BMPS names, its frame sets (normal, hovered, pressed,
// disabled; empty for none) and the library that holds them.
struct InfoBoton {
    std::string nombre;
    std::vector<std::array<std::string, 4>> frames;
    std::string libreria;
    uint8_t usarLibreria = 0;
};

// What a saved game keeps of the items panel: per page the open MULTI and per page and MULTI the
// chosen button, element ids (0 for none).
struct EstadoMultiTerminal {
    static constexpr int32_t kNumPaginas = 13;
    int32_t abierto[kNumPaginas] = {};
    int32_t elecciones[kNumPaginas][kNumElementosItems] = {};
    // Two-way, 52 + 8632 bytes; an id read outside the element vocabulary fails (1).
    int Serializa(int grabar, StreamGrabacion* s);
};

class Terminal {
public:
    static constexpr int32_t kNumPaginas = 13;
    static constexpr int32_t kNumGrupos = 8;
    static constexpr int32_t kNumDuenos = 4;
    static constexpr const char* kFichero = "DATA\\INTERFAZ\\INTERFAZ.MSB";
    static constexpr const char* kFicheroFondo = "DATA\\INTERFAZ\\FONDOITEMS.GRL";

    Terminal();
    ~Terminal();
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    // Builds the terminal from INTERFAZ.MSB with page 0's fixed elements; 0, or 1 with everything
    // released (the file is missing or unreadable).
    int Load(GestorInterfaz* dueno);
    // The same from a document already parsed (kept by the terminal until FinCarga).
    int LoadDocumento(GestorInterfaz* dueno, DocumentoMsb* documento);
    // Ends the creation phase: anchors the controls, drops the document, restores MULTI choices.
    void FinCarga();
    // Each MULTI whose saved choice stands on its page (one of its buttons, available and
    // clickable, when asked) shows that choice.
    void AplicaEleccionesMulti(bool soloPulsables);
    // The open MULTI and the MULTI choices; on load the terminal is built again first.
    int Serializa(int grabar, StreamGrabacion* s, GestorInterfaz* dueno);
    // The open MULTI and the choices as they stand; a set one is applied by the next FinCarga.
    void GetEstadoMulti(EstadoMultiTerminal& e) const;
    void SetEstadoMulti(const EstadoMultiTerminal& e);
    void Libera();
    bool IsCargado() const { return cargado != 0; }

    // 1 when no document is held; else 0, also when nothing could be created.
    int CreaElementoCodigo(int32_t pagina, int32_t dueno, int32_t idElemento);
    ControlTerminal* CreaElemento(int32_t pagina, int32_t dueno, const NodoMsb* entrada);
    const NodoMsb* FindEntradaDueno(int32_t pagina, int32_t dueno, int32_t idElemento) const;
    const NodoMsb* GetLayout(const char* nombre) const { return FindSeccion("LAYOUT", nombre); }
    const NodoMsb* GetPosElem(const char* nombre) const { return FindSeccion("POSELEM", nombre); }
    const NodoMsb* GetTamElem(const char* nombre) const { return FindSeccion("TAMELEM", nombre); }
    const NodoMsb* GetPosLetra(const char* nombre) const { return FindSeccion("POSLETRA", nombre); }
    const InfoBoton* FindInfoBoton(const char* nombre) const;
    ControlTerminal* FindControl(int32_t pagina, int32_t idElemento) const;
    const std::vector<std::unique_ptr<ControlTerminal>>& GetControles(int32_t pagina) const;

    void ActualizaPagina(int32_t pagina, const ElementoPanel* elementos, int32_t n);
    void SetPaginaActiva(int32_t pagina, bool activa);
    bool IsPaginaActiva(int32_t pagina) const;
    void SetActivoGrupo(int32_t grupo, bool activo);
    void OnInput(const EventoInput& e);
    void Notifica(int32_t pagina, int32_t idElemento, int32_t evento, const int32_t* datos);
    void SetOrigen(int32_t ancho, int32_t alto);

    // Console mode's rows; each does nothing outside console mode.
    void MuestraCaras(const int32_t* claves, int32_t n, int32_t seleccion);
    void MuestraCursores(const int32_t* cursores, int32_t n, int32_t seleccion, const PuntoVentana& p);
    void MuestraElementos(const int32_t* elementos, int32_t n, int32_t seleccion, const PuntoVentana& p);
    void MuestraCursor(int32_t cursor, const PuntoVentana& p);
    void QuitaCursor();
    void MuestraElemento(int32_t elemento);
    void QuitaElemento();
    // Registers a CARA entry's face or a BOTON entry's item icon in the console panels.
    bool CreaElementoConsola(const NodoMsb* entrada);
    PanelCarasConsola* GetPanelCaras() const { return panelCaras.get(); }
    PanelElementosConsola* GetPanelElementos(int32_t i) const { return panelesElementos[i & 1].get(); }
    PanelCursoresConsola* GetPanelCursores(int32_t i) const { return panelesCursores[i & 1].get(); }

    // From the controls.
    void NotificaPulsado(int32_t pagina, int32_t idElemento);
    void NotificaPulsadoDerecho(int32_t pagina, int32_t idElemento);
    bool GetTooltipDueno(int32_t pagina, int32_t idElemento, const char* texto, int32_t accion, char* buffer,
                         int32_t tamano) const;
    bool AbreMulti(const ControlMulti* m);
    bool CierraMulti(const ControlMulti* m);
    void ResetMultiAbierto(int32_t pagina);
    void GuardaEleccionMulti(const ControlMulti* m, int32_t idElegido);
    void AddMulti(ControlMulti* m);
    void RemoveMulti(ControlMulti* m);
    int32_t GetMultiAbierto(int32_t pagina) const;
    int32_t GetEleccionMulti(int32_t pagina, int32_t idMulti) const;

    uint8_t cargado = 0;
    uint8_t opcionDesarrollo = 0;
    std::vector<InfoBoton> botones;
    std::unique_ptr<GELibreriaGrafica> fondoItems;
    GestorInterfaz* dueno = nullptr;
    // The window the shown controls' windows hang from, and the graphic set their pictures are
    // loaded into and looked up in (the in-game screen's); null for none.
    V_Ventana* raizVentanas = nullptr;
    GestorLibreriasGraficas* graficos = nullptr;
    // The cursor pictures the console's cursor rows show; null for none.
    const GestorCursores* cursores = nullptr;
    // The mission's map settings for the mini map; null for none.
    const RegistroLibreta* libreta = nullptr;
    uint8_t visible = 1;
    uint8_t oculto = 0;
    // The screen size added to the anchored windows, once FinCarga has run.
    int32_t anchoPantalla = 0, altoPantalla = 0;
    uint8_t origenAplicado = 0;

private:
    void Reset();
    void Free();
    void LoadBotones();
    const NodoMsb* FindSeccion(const char* seccion, const char* nombre) const;
    int LoadFijos();
    int CreaPanelesConsola();

    std::vector<std::unique_ptr<ControlTerminal>> paginas[kNumPaginas];
    std::vector<ControlMulti*> multis[kNumPaginas];
    uint8_t paginaActiva[kNumPaginas] = {};
    static_assert(EstadoMultiTerminal::kNumPaginas == kNumPaginas);
    int32_t multiAbierto[kNumPaginas] = {};
    int32_t eleccionesMulti[kNumPaginas][kNumElementosItems] = {};
    DocumentoMsb* documento = nullptr;
    const NodoMsb* raiz = nullptr;
    // Console mode only: faces, cursors with background, items, one cursor, one item.
    std::unique_ptr<PanelCarasConsola> panelCaras;
    std::unique_ptr<PanelCursoresConsola> panelesCursores[2];
    std::unique_ptr<PanelElementosConsola> panelesElementos[2];
    // Entries being created, to refuse a CONTENIDOEN cycle.
    std::vector<const NodoMsb*> enCreacion;
};
