// The manual and objectives window: the in-game document drawn as an open notebook, its pages
// read from the manual texts, the objectives page and the objective notebook.
#pragma once

#include "Pantalla/SupraInterfaz/PaginasManual.h"
#include "LibreriaGrafica/GestorLibreriasGraficas.h"
#include "Sonido/EventoInput.h"
#include "Ventanas/GestorVentanas.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Fichero;
class GEAreaDibujo;
class GEBitmap;
class GEFuente;
class MapeadorInput;
class NodoMsb;
class V_BotonGrafico;
class V_Ventana;
struct GEModoVideo;

// One numbered line of a page, in window coordinates (y is the baseline row).
struct LineaManual {
    int32_t x, y, sangria;
};

// What the window asks of the running mission and of the game screen's viewers. The game screen
// sets it; without it the window shows its pages and leaves the viewers alone.
struct ServiciosManual {
    virtual ~ServiciosManual() = default;
    // Viewers: save and restore their whole state, pick a layout, open one on a request.
    virtual bool HayVisores() const { return false; }
    virtual void GuardaVisores() {}
    virtual void RestauraVisores() {}
    virtual void LiberaVisoresGuardados() {}
    virtual void SetLayoutVisores(int32_t) {}
    virtual void AbreVisor(int32_t, const PeticionVisor&) {}
    // The main viewer's pre-drawn direction index.
    virtual int32_t GetDireccionVisorPrincipal() const { return 0; }
    // Mission.
    virtual bool HayPartida() const { return false; }
    virtual const char* GetDirectorioMision() const { return ""; }
    virtual const char* GetNombreMision() const { return ""; }
    // The mission file's notebook file name ("MANUAL_LIBRETA"), or null.
    virtual const char* GetFicheroLibreta() const { return nullptr; }
    // A player-information entry: its group, whether it is shown and accomplished.
    virtual bool GetInfoJugador(const char*, int32_t&, bool&, bool&) const { return false; }
    // A text of the mission's string table, or null.
    virtual const char* GetTextoMision(const char*) const { return nullptr; }
    virtual bool GetVariableMision(const char*, int32_t&) const { return false; }
    // Characters of the world's list whose flag word has the bit.
    virtual int32_t CuentaPersonajesFlag(uint32_t) const { return 0; }
    virtual int32_t FindEscenario(const char*) const { return -1; }
    // Pre-drawn directions of a scenario: count, and one's turn, tilt, 2D offset and entry type.
    virtual int32_t GetNumDirecciones(int32_t) const { return 0; }
    virtual bool GetDireccion(int32_t, int32_t, uint32_t&, uint32_t&, float&, float&, int32_t&) const { return false; }
    virtual bool IsNoVioletas() const { return false; }
};

// Map scaling of one pre-drawn direction.
struct FactorMapa {
    float fx = 0.1f, fy = 0.1f;
    int32_t ox = 0, oy = 0;
};

class VentanaManual {
public:
    VentanaManual();
    ~VentanaManual();
    VentanaManual(const VentanaManual&) = delete;
    VentanaManual& operator=(const VentanaManual&) = delete;

    int Init();
    int LoadTextosObjetivos(const char* directorio, const char* nombre);
    void Libera();
    bool IsInicializado() const { return inicializado_; }

    void Open();
    void Close();
    void Update();
    void Draw(GEAreaDibujo& area);
    void OnInput(const EventoInput& e);
    void OnEvento(const EventoInput& e) { OnInput(e); }
    void OnPierdeCaptura();
    void OnRatonFuera();
    void OnDesactiva();
    void OnActiva() { OnPierdeCaptura(); }
    void NotificaModoVideo(const GEModoVideo& modo);
    void ColocaBotones(int32_t ancho, int32_t alto);

    void SetPagina(int32_t indice);
    int32_t SetPaginaPorNombre(const char* nombre);
    void PaginaAnterior();
    void PaginaSiguiente();
    static bool PuedePasar(const PaginaManual* a, const PaginaManual* b);
    int32_t GetLineaEn(int32_t x, int32_t y) const;

    // Text files and layout.
    void LeeTextos(Fichero& f);
    void LeeTextos(const char* datos, size_t tamano);
    int32_t DrawTexto(GEAreaDibujo* area, const char* texto, int32_t lineaInicio, bool centrado, int32_t sangria,
                      bool resaltado);
    int32_t CuentaLineas(const char* texto, int32_t sangria, int32_t lineaInicio);
    int32_t PosicionCorte(const char* texto, bool centrado, int32_t sangria, int32_t lineaInicio, int32_t numLineas);
    std::unique_ptr<PaginaManual> CreaExtension(PaginaManual& pagina, bool moverGraficos);
    void SeleccionaLineas(const PaginaManual& pagina);

    // Objectives and notebook.
    void CargaObjetivos(PaginaManual& pagina);
    int32_t CargaGrupoObjetivos(const NodoMsb& briefing, int32_t grupo, PaginaManual& pagina, const char* idTitulo,
                                int32_t linea);
    void ActivaLibreta(PaginaManual& pagina);
    void PreparaMapa(PaginaManual& pagina, int32_t direccion, int32_t rotacion);
    int32_t GetDireccionMapa() const;
    int32_t GetRotacionMapa() const;
    void OrientaVisorLibreta(int32_t direccion);
    void TomaObjetivo(const ElementoObjetivo& e);
    bool TieneExplicacion() const;

    // State the pages and elements read.
    int32_t GetNumPaginas() const { return int32_t(paginas_.size()); }
    PaginaManual* GetPagina(int32_t i) const {
        return i >= 0 && i < GetNumPaginas() ? paginas_[size_t(i)].get() : nullptr;
    }
    PaginaManual* GetPaginaActual() const { return paginaActual_; }
    int32_t GetIndiceActual() const { return indiceActual_; }
    bool IsAbierta() const { return abierta_; }
    bool IsVisoresCambiados() const { return visoresCambiados_; }
    int32_t GetLineaRaton() const { return lineaRaton_; }
    int32_t GetNumLineas() const { return numLineas_; }
    const LineaManual& GetLinea(int32_t i) const { return lineas_[i]; }
    int32_t GetOrigenX() const { return origenX_; }
    int32_t GetOrigenY() const { return origenY_; }
    GEBitmap* FindGrafico(const char* fichero, const char* nombre);
    V_BotonGrafico* GetBoton(int32_t i) const { return botones_[i]; }
    const ObjetivoDestino& GetDestino() const { return destino_; }
    const PeticionVisor& GetVisorPrincipal() const { return visorPrincipal_; }
    const PeticionVisor& GetVisorSecundario() const { return visorSecundario_; }
    void OnBoton(V_Ventana* boton);

    // Set from outside: the font the pages are written in (the notebook font by default), the
    // key mapping the "#key" directives read, and the mission and viewer services.
    const GEFuente* fuente = nullptr;
    const MapeadorInput* mapeador = nullptr;
    ServiciosManual* servicios = nullptr;
    int32_t uniformes = 0; // to hand out, mission "CZ"

    enum { BOTON_ANTERIOR, BOTON_SIGUIENTE, BOTON_MISION, BOTON_MENU_PRINCIPAL, NUM_BOTONES };

private:
    struct LineaLlena {
        int32_t linea;
        size_t inicio, fin; // characters of the text on the line
        std::string texto;
    };
    // Fills lines from lineaInicio; stops after hasta lines (-1: until the text ends).
    void RellenaLineas(const char* texto, int32_t sangria, int32_t lineaInicio, int32_t hasta,
                       std::vector<LineaLlena>& out) const;
    int32_t AnchoLinea(int32_t linea, int32_t sangria) const;
    int32_t AnchoTexto(const std::string& s) const;
    void AnadePagina(std::unique_ptr<PaginaManual> p);
    void LeeTextoPagina(PaginaManual& pagina, const std::vector<std::string>& lineas, size_t& i);
    void ColocaTextos(PaginaManual& pagina);
    void QuitaObjetivos();
    void MuestraBotones();
    void Sal();
    void VuelveAObjetivos();

    bool inicializado_ = false;
    GestorLibreriasGraficas graficosManual_;
    GestorLibreriasGraficas graficosPagina_;
    GEBitmap* fondo_ = nullptr;
    GEBitmap* graficosBotones_[NUM_BOTONES] = {};
    int32_t origenX_ = 0, origenY_ = 0;
    std::vector<std::unique_ptr<PaginaManual>> paginas_;
    PaginaManual* libreta_ = nullptr;
    int32_t indiceActual_ = -1;
    PaginaManual* paginaActual_ = nullptr;
    const LineaManual* lineas_ = nullptr;
    int32_t numLineas_ = 0;
    bool abierta_ = false;
    std::unique_ptr<GestorVentanas> gestor_;
    V_Ventana* raiz_ = nullptr;
    V_BotonGrafico* botones_[NUM_BOTONES] = {};
    int32_t lineaRaton_ = -1;
    bool visoresCambiados_ = false;

    // Notebook.
    std::string tituloMision_;
    FactorMapa factores_[4];
    FactorMapa factorActual_;
    bool violeta_ = false;
    int32_t direccionPrincipal_ = 0;
    int32_t rotacionPrincipal_ = 0;
    PeticionVisor visorPrincipal_, visorSecundario_;
    float puntoMapa_[3] = {kSinPuntoMapa, 0, 0};
    ObjetivoDestino destino_;
    std::string paginaExplicativa_;
};

extern VentanaManual* g_VentanaManual;
