// The manual window: pages, the line tables, the buttons, moving between pages and input.
#include "Pantalla/SupraInterfaz/VentanaManual.h"

#include "LibreriaGrafica/GEAreaDibujo.h"
#include "LibreriaGrafica/GEBitmap.h"
#include "LibreriaGrafica/GEFuente.h"
#include "LibreriaGrafica/GEModoVideo.h"
#include "Pantalla/SupraInterfaz/ServiciosPantalla.h"
#include "Ventanas/ServiciosVentanas.h"
#include "utils/Fichero.h"
#include "utils/GestorFicheros.h"
#include "Ventanas/V_BotonGrafico.h"
#include "Ventanas/V_Ventana.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr const char* kNombreBotones[VentanaManual::NUM_BOTONES] = {"Boton_Anterior", "Boton_Siguiente",
                                                                    "Boton_Mission", "Boton_MenuPrincipal"};
// Offsets from the window origin, in the order of the BOTON_ enum: ColocaBotones and
// MuestraBotones use the same index for the button and for its place.
constexpr int32_t kPosBotones[VentanaManual::NUM_BOTONES][2] = {{48, 258}, {338, 265}, {366, 165}, {367, 57}};

// Baseline rows of the sixteen left-hand lines, for single-byte fonts first and double-byte fonts
// second; the second row is one pixel lower throughout.
constexpr int32_t kIzquierda[2][16] = {
    {51, 65, 80, 95, 109, 123, 137, 152, 166, 181, 196, 211, 225, 239, 253, 268},
    {52, 66, 81, 96, 110, 124, 138, 153, 167, 182, 197, 212, 226, 240, 254, 269},
};
// Differs from the double-byte row above only in the seventh line, 139 instead of 138.
constexpr int32_t kIzquierda32Doble[16] = {52, 66, 81, 96, 110, 124, 139, 153, 167, 182, 197, 212, 226, 240, 254, 269};
// The lowest seven rows of kDerecha32, so a page with pictures keeps the upper nine right-hand
// rows free of text.
constexpr int32_t kDerecha23[2][7] = {{190, 205, 220, 234, 248, 262, 277}, {191, 206, 221, 235, 249, 263, 278}};
constexpr int32_t kDerecha32[2][16] = {
    {60, 75, 89, 104, 118, 132, 147, 162, 176, 190, 205, 220, 234, 248, 262, 277},
    {61, 76, 90, 105, 119, 133, 148, 163, 177, 191, 206, 221, 235, 249, 263, 278},
};

// The four line tables: [double-byte][23 or 32 lines].
struct TablasLineas {
    // The second index is 0 for pages with pictures and 1 for those without. With 0 only entries 0
    // to 22 are filled, so readers must stay below numLineas_.
    LineaManual t[2][2][32];
    TablasLineas() {
        for (int d = 0; d < 2; ++d) {
            for (int g = 0; g < 2; ++g) {
                int32_t n = 0;
                const int32_t* izq = (g == 1 && d == 1) ? kIzquierda32Doble : kIzquierda[d];
                // The bottom left line is indented by 28, so GetLineaEn accepts it from x 72 and
                // the other left-hand lines from x 44.
                for (int i = 0; i < 16; ++i) t[d][g][n++] = {44, izq[i], i == 15 ? 28 : 0};
                const int32_t* der = g == 0 ? kDerecha23[d] : kDerecha32[d];
                for (int i = 0; i < (g == 0 ? 7 : 16); ++i) t[d][g][n++] = {224, der[i], 0};
            }
        }
    }
};
const TablasLineas kTablas;

// The root window hands button presses to the manual. The buttons report a press by its code with
// the value 0.
class RaizManual : public V_Ventana {
public:
    explicit RaizManual(VentanaManual& v) : manual(v) {}
    void OnNotificaHija(V_Ventana* hija, int32_t codigo, int32_t) override {
        if (codigo == NOTIF_BOTON_ACTIVADO) manual.OnBoton(hija);
    }
    VentanaManual& manual;
};

const char* const kObjetivos = "OBJETIVOS";
const char* const kLibreta = "LIBRETAMANUAL";
const char* const kMenuPrincipal = "MENUPRIN";

} // namespace

VentanaManual::VentanaManual() { paginas_.reserve(8); }

VentanaManual::~VentanaManual() { Libera(); }

// Runs at the start of Init, on its failures and on destruction, so each step must cope with a
// half-built window. Pointers into the pages and graphics are dropped together with their owners.
// The font, key mapping and services set from outside are kept.
void VentanaManual::Libera() {
    if (paginaActual_ && paginaActual_->tipo != PAGINA_OBJETIVOS) paginaActual_->Desactiva();
    paginaActual_ = nullptr;
    paginas_.clear();
    libreta_ = nullptr;
    indiceActual_ = -1;
    graficosPagina_.Descarga();
    graficosManual_.Descarga();
    fondo_ = nullptr;
    for (GEBitmap*& b : graficosBotones_) b = nullptr;
    for (V_BotonGrafico*& b : botones_) b = nullptr;
    // The window manager deletes the root and its buttons.
    if (gestor_) gestor_->Destroy();
    gestor_.reset();
    raiz_ = nullptr;
    abierta_ = false;
    inicializado_ = false;
}

// Returns 0 on success and 1 when the window manager or the graphics manager does not start,
// leaving everything released. A missing text file is no failure: the notebook page still exists.
int VentanaManual::Init() {
    Libera();
    gestor_ = std::make_unique<GestorVentanas>();
    if (gestor_->Init() != 0) {
        Libera();
        return 1;
    }
    auto* raiz = new RaizManual(*this);
    raiz_ = raiz;
    GERectangulo r{0, 0, 640, 480};
    raiz_->Init(0, "Manual", &r);
    gestor_->SetRaiz(raiz_);
    for (int i = 0; i < NUM_BOTONES; ++i) {
        botones_[i] = new V_BotonGrafico;
        botones_[i]->Init(true, false);
        raiz_->AddHija(botones_[i]);
    }
    if (graficosManual_.Activa() != 0) {
        Libera();
        return 1;
    }
    graficosManual_.GetLibreria("DATA\\INTERFAZ\\MANUAL.GRL");
    fondo_ = graficosManual_.FindGrafico("MANUAL");
    for (int i = 0; i < NUM_BOTONES; ++i) {
        // The pictures are remembered apart from the buttons because MuestraBotones hides a button
        // by taking its picture away and later needs it back.
        graficosBotones_[i] = graficosManual_.FindGrafico(kNombreBotones[i]);
        botones_[i]->SetGrafico(graficosBotones_[i]);
    }
    // A font set from outside wins; the default is looked up only when there is none. The same
    // holds for the key mapping below.
    if (!fuente) {
        const ServiciosVentanas* ventanas = GetServiciosVentanas();
        fuente = ventanas ? ventanas->GetFuenteVentanas(FUENTE_VENTANAS_8_LIBRETA) : nullptr;
    }
    if (ServiciosPantalla* s = GetServiciosPantalla(); !mapeador && s) mapeador = s->GetMapeador();
    auto libreta = std::make_unique<PaginaLibreta>();
    libreta->nombre = kLibreta;
    // The raw pointer is taken before the move, which empties the unique_ptr. The notebook is the
    // first page added, so it has index 0.
    libreta_ = libreta.get();
    AnadePagina(std::move(libreta));
    Fichero* f = g_GestorFicheros ? g_GestorFicheros->Open("DATA\\INTERFAZ\\MANUAL.TXT", 0) : nullptr;
    if (!f && g_GestorFicheros) f = g_GestorFicheros->Open("OUTPUT\\MANUAL.TXT", 0);
    if (f) {
        LeeTextos(*f);
        delete f;
    }
    uniformes = 0;
    if (servicios && std::strcmp(servicios->GetNombreMision(), "CZ") == 0)
        uniformes = servicios->CuentaPersonajesFlag(0x400);
    ColocaBotones(640, 480);
    inicializado_ = true;
    return 0;
}

void VentanaManual::AnadePagina(std::unique_ptr<PaginaManual> p) {
    // Grown by four when full.
    if (paginas_.size() == paginas_.capacity()) paginas_.reserve(paginas_.size() + 4);
    // Pages live behind unique_ptr, so growing the vector moves only the handles: paginaActual_,
    // libreta_ and the raw pointers used in Open stay valid.
    paginas_.push_back(std::move(p));
}

// The root covers the given size so that it receives input everywhere, but the origin stays at
// 0,0: the notebook and its buttons keep their place at any resolution.
void VentanaManual::ColocaBotones(int32_t ancho, int32_t alto) {
    if (raiz_) raiz_->SetRect({0, 0, ancho, alto});
    origenX_ = origenY_ = 0;
    for (int i = 0; i < NUM_BOTONES; ++i)
        if (botones_[i]) botones_[i]->SetPos(origenX_ + kPosBotones[i][0], origenY_ + kPosBotones[i][1]);
}

void VentanaManual::NotificaModoVideo(const GEModoVideo& modo) {
    ColocaBotones(modo.ancho > 0 ? modo.ancho : 640, modo.alto > 0 ? modo.alto : 480);
}

// Must run before a page is laid out or drawn, since lineas_ and numLineas_ keep the last choice.
// A single-byte font and a page without pictures give t[0][1] and 32 lines.
void VentanaManual::SeleccionaLineas(const PaginaManual& pagina) {
    int d = fuente && fuente->dobleByte ? 1 : 0;
    int g = pagina.tieneGraficos ? 0 : 1;
    lineas_ = kTablas.t[d][g];
    numLineas_ = pagina.tieneGraficos ? 23 : 32;
}

// Hides the mission and main menu buttons when there is no page or it is locked. OnBoton applies
// the same test, so a press on a button without a picture does nothing either.
void VentanaManual::MuestraBotones() {
    bool ocultos = !paginaActual_ || paginaActual_->bloqueada;
    if (botones_[BOTON_MISION]) botones_[BOTON_MISION]->SetGrafico(ocultos ? nullptr : graficosBotones_[BOTON_MISION]);
    if (botones_[BOTON_MENU_PRINCIPAL])
        botones_[BOTON_MENU_PRINCIPAL]->SetGrafico(ocultos ? nullptr : graficosBotones_[BOTON_MENU_PRINCIPAL]);
    // The picture sets the button's size: put it back in place.
    for (int i = BOTON_MISION; i <= BOTON_MENU_PRINCIPAL; ++i)
        if (botones_[i]) botones_[i]->SetPos(origenX_ + kPosBotones[i][0], origenY_ + kPosBotones[i][1]);
}

// An index of -1 stands for the main menu page. If that page is missing, or the index is out of
// range, no page is current and indiceActual_ becomes -1. The line table is chosen before Activa,
// so the page is activated with its own lines.
void VentanaManual::SetPagina(int32_t indice) {
    if (paginaActual_ && paginaActual_->tipo != PAGINA_OBJETIVOS) paginaActual_->Desactiva();
    paginaActual_ = nullptr;
    if (indice == -1) {
        for (size_t i = 0; i < paginas_.size() && indice == -1; ++i)
            if (paginas_[i]->nombre == kMenuPrincipal) indice = int32_t(i);
    }
    PaginaManual* p = GetPagina(indice);
    indiceActual_ = p ? indice : -1;
    paginaActual_ = p;
    if (p) {
        SeleccionaLineas(*p);
        // Objectives pages are left out here and in the deactivation above: Open activates them
        // once and QuitaObjetivos deactivates them, so leafing through does not rebuild them.
        if (abierta_ && p->tipo != PAGINA_OBJETIVOS) p->Activa(*this);
    }
    MuestraBotones();
}

// The first page with the name wins. A null or unknown name ends in SetPagina(-1), so the caller
// gets the main menu's index, and -1 only when that page is missing too.
int32_t VentanaManual::SetPaginaPorNombre(const char* nombre) {
    int32_t indice = -1;
    if (nombre) {
        for (size_t i = 0; i < paginas_.size() && indice == -1; ++i)
            if (paginas_[i]->nombre == nombre) indice = int32_t(i);
    }
    SetPagina(indice);
    return indiceActual_;
}

// Takes the earlier page first. Two unlocked, named pages connect if neither is the objectives or
// notebook page, or if they share a name. Otherwise both must be chained with rising indices: 0 to
// 1 passes even when locked, 1 to 0 does not.
bool VentanaManual::PuedePasar(const PaginaManual* a, const PaginaManual* b) {
    if (!a || !b) return false;
    auto especial = [](const std::string& n) { return n == kObjetivos || n == kLibreta; };
    if (!a->bloqueada && !b->bloqueada && !a->nombre.empty() && !b->nombre.empty() &&
        ((!especial(a->nombre) && !especial(b->nombre)) || a->nombre == b->nombre))
        return true;
    return a->indiceCadena != -1 && b->indiceCadena != -1 && a->indiceCadena < b->indiceCadena;
}

void VentanaManual::PaginaAnterior() {
    int32_t nuevo = indiceActual_ - 1;
    // With no current page indiceActual_ is -1, which gives -2 here and stops. PaginaSiguiente
    // would reach page 0, but PuedePasar refuses the null current page.
    if (nuevo < 0 || !PuedePasar(GetPagina(nuevo), paginaActual_)) return;
    SetPagina(nuevo);
}

void VentanaManual::PaginaSiguiente() {
    int32_t nuevo = indiceActual_ + 1;
    if (nuevo >= GetNumPaginas() || !PuedePasar(paginaActual_, GetPagina(nuevo))) return;
    SetPagina(nuevo);
}

void VentanaManual::QuitaObjetivos() {
    for (size_t i = 0; i < paginas_.size();) {
        if (paginas_[i]->tipo != PAGINA_OBJETIVOS) {
            ++i;
            continue;
        }
        // The run covers the objectives page and the chained pages after it. With objectives at 5
        // and chain indices 1 and 2 at 6 and 7, fin is 8 and 5 to 7 go. After the erase i stays,
        // since the next page has moved into its place.
        size_t fin = i + 1;
        while (fin < paginas_.size() && paginas_[fin]->indiceCadena > 0) ++fin;
        for (size_t k = i; k < fin; ++k) {
            if (paginas_[k].get() == paginaActual_) {
                if (paginaActual_->tipo != PAGINA_OBJETIVOS) paginaActual_->Desactiva();
                paginaActual_ = nullptr;
            }
            if (paginas_[k]->tipo == PAGINA_OBJETIVOS) paginas_[k]->Desactiva();
        }
        paginas_.erase(paginas_.begin() + std::ptrdiff_t(i), paginas_.begin() + std::ptrdiff_t(fin));
    }
}

// Does nothing before Init succeeds. It saves the viewers, clears the notebook state, rebuilds the
// objectives pages at the end of the list and then goes back to the page shown before, if it can.
void VentanaManual::Open() {
    if (!inicializado_) return;
    if (servicios) servicios->GuardaVisores();
    visoresCambiados_ = false;
    abierta_ = true;
    int32_t ancho = 640, alto = 480;
    GetTamanoPaginas(ancho, alto);
    ColocaBotones(ancho, alto);
    // Comes before any page is activated, because FindGrafico looks in the page libraries only
    // while this manager is active.
    graficosPagina_.Activa();
    // The notebook state starts afresh.
    visorPrincipal_ = PeticionVisor();
    visorSecundario_ = PeticionVisor();
    destino_ = ObjetivoDestino();
    puntoMapa_[0] = kSinPuntoMapa;
    paginaExplicativa_.clear();
    direccionPrincipal_ = servicios ? servicios->GetDireccionVisorPrincipal() : 0;
    // Direction indices 0 to 3 become quarter turns, so 2 gives 180 degrees; any other index gives
    // 0.
    rotacionPrincipal_ = direccionPrincipal_ >= 0 && direccionPrincipal_ <= 3 ? 90 * direccionPrincipal_ : 0;

    // Both values are read before QuitaObjetivos changes the list. Close leaves indiceActual_ as
    // it was, which is how the window reopens on the same page, except that the notebook gives way
    // to the objectives.
    int32_t anterior = indiceActual_;
    bool eraLibreta = GetPagina(anterior) == libreta_;
    QuitaObjetivos();
    auto objetivos = std::make_unique<PaginaObjetivos>();
    objetivos->nombre = kObjetivos;
    PaginaManual* po = objetivos.get();
    AnadePagina(std::move(objetivos));
    po->Activa(*this);
    for (PaginaManual* ultima = po;;) {
        std::unique_ptr<PaginaManual> ext = CreaExtension(*ultima, true);
        if (!ext) break;
        // Each extension is tried for overflow in its turn, until CreaExtension has nothing left
        // to carry over and returns null.
        ultima = ext.get();
        AnadePagina(std::move(ext));
    }
    paginaActual_ = nullptr;
    if (anterior >= 0 && anterior < GetNumPaginas() && !eraLibreta)
        SetPagina(anterior);
    else if (SetPaginaPorNombre(kObjetivos) < 0)
        SetPagina(-1);
}

void VentanaManual::Close() {
    if (!abierta_) return;
    if (servicios) {
        // The viewers are put back only if the notebook changed them, but the saved copy is
        // released in both cases.
        if (visoresCambiados_) servicios->RestauraVisores();
        servicios->LiberaVisoresGuardados();
    }
    visoresCambiados_ = false;
    abierta_ = false;
    PaginaManual* actual = paginaActual_;
    if (actual && actual->tipo != PAGINA_OBJETIVOS) actual->Desactiva();
    // Cleared after deactivating, so that QuitaObjetivos does not deactivate the same page a
    // second time.
    paginaActual_ = nullptr;
    QuitaObjetivos();
    graficosPagina_.Descarga();
}

void VentanaManual::Update() {
    if (gestor_) gestor_->Update();
}

void VentanaManual::OnPierdeCaptura() {
    if (gestor_) gestor_->OnPierdeCaptura();
    lineaRaton_ = -1;
}

void VentanaManual::OnRatonFuera() {
    if (gestor_) {
        EventoInput e;
        e.clase = CLASE_RATON_FUERA;
        gestor_->Notifica(0, e);
    }
    lineaRaton_ = -1;
}

void VentanaManual::OnDesactiva() {
    if (gestor_) gestor_->OnDesactiva();
    lineaRaton_ = -1;
}

void VentanaManual::Draw(GEAreaDibujo& area) {
    if (fondo_) {
        area.DrawBitmap(origenX_, origenY_, fondo_);
        if (paginaActual_) {
            int32_t linea = 0;
            // Each element gets the line where the previous one stopped and returns its own end,
            // so the order of the elements sets the layout.
            for (auto& e : paginaActual_->elementos) linea = e->Draw(*this, area, linea);
        }
    }
    if (gestor_) gestor_->Draw(area);
}

// A line covers the 15 rows above its baseline. With baselines 51 and 65 the first takes rows 36
// to 50 and the second 50 to 64; row 50 goes to the first, as the search stops at the first match.
int32_t VentanaManual::GetLineaEn(int32_t x, int32_t y) const {
    if (!lineas_) return -1;
    x -= origenX_;
    y -= origenY_;
    for (int32_t i = 0; i < numLineas_; ++i) {
        const LineaManual& l = lineas_[i];
        bool ultima = i == numLineas_ - 1;
        int32_t x0 = ultima ? l.x : l.x + l.sangria;
        // The last line is 112 wide and ends at x 336, short of the next-page button placed at x
        // 338.
        int32_t x1 = ultima ? l.x + 112 : l.x + 140;
        if (x >= x0 && x < x1 && y >= l.y - 15 && y < l.y) return i;
    }
    return -1;
}

void VentanaManual::VuelveAObjetivos() {
    if (visoresCambiados_ && servicios) servicios->RestauraVisores();
    // Cleared once restored, so that Close does not restore the viewers again.
    visoresCambiados_ = false;
    if (SetPaginaPorNombre(kObjetivos) < 0) SetPagina(-1);
}

void VentanaManual::Sal() {
    if (ServiciosPantalla* s = GetServiciosPantalla()) s->SalDePaginas();
}

// The window tree goes first and may change the page through OnBoton, so paginaActual_ is read
// afresh afterwards. Then come leaving, links and page keys, and what is left goes to the page.
void VentanaManual::OnInput(const EventoInput& e) {
    if (gestor_) {
        if (IsEventoTeclado(e))
            gestor_->OnKey(0, e);
        else if (IsEventoRaton(e))
            gestor_->OnMouse(0, e);
        else
            gestor_->Notifica(0, e);
    }
    if (e.tipo == EVT_DCHO_ARRIBA || (e.tipo == EVT_TECLA_ABAJO && e.a == 27)) {
        // From a locked page or the notebook the exit goes back to the objectives; from the rest
        // it leaves the screen.
        if (paginaActual_ && (paginaActual_->bloqueada || paginaActual_ == libreta_))
            VuelveAObjetivos();
        else
            Sal();
        return;
    }
    if (paginaActual_ && !paginaActual_->bloqueada) {
        if (e.tipo == EVT_RATON_MOVIDO) lineaRaton_ = GetLineaEn(e.a, e.b);
        if (e.tipo == EVT_IZQ_ABAJO) {
            int32_t linea = GetLineaEn(e.a, e.b);
            if (linea >= 0) {
                // Copied, because the text belongs to an element of the page that
                // SetPaginaPorNombre is about to deactivate. The first element that answers for
                // the line decides.
                std::string link;
                for (auto& el : paginaActual_->elementos) {
                    const char* l = el->GetLink(*this, linea);
                    if (l) {
                        link = l;
                        break;
                    }
                }
                if (!link.empty()) {
                    SetPaginaPorNombre(link.c_str());
                    // Stops here so that the page just opened does not receive the click that
                    // opened it.
                    return;
                }
            }
        }
    }
    if (e.tipo == EVT_TECLA_ABAJO) {
        if (e.a == 37) PaginaAnterior();
        if (e.a == 39) PaginaSiguiente();
    }
    if (paginaActual_) paginaActual_->OnInput(*this, e);
}

void VentanaManual::OnBoton(V_Ventana* boton) {
    // Previous and next also work on a locked page, where PuedePasar decides; the other two
    // buttons need an unlocked one.
    if (boton == botones_[BOTON_ANTERIOR]) {
        PaginaAnterior();
    } else if (boton == botones_[BOTON_SIGUIENTE]) {
        PaginaSiguiente();
    } else if (paginaActual_ && !paginaActual_->bloqueada) {
        if (boton == botones_[BOTON_MISION]) {
            if (SetPaginaPorNombre(kObjetivos) < 0) SetPagina(-1);
        } else if (boton == botones_[BOTON_MENU_PRINCIPAL]) {
            SetPagina(-1);
        }
    }
}

// The page's own library is tried first, and only while the window is open; the manual's general
// library is the fallback. A null name gives null.
GEBitmap* VentanaManual::FindGrafico(const char* fichero, const char* nombre) {
    if (!nombre) return nullptr;
    GEBitmap* b = nullptr;
    if (fichero && *fichero && graficosPagina_.IsActivo()) {
        std::string ruta = std::string("DATA\\INTERFAZ\\") + fichero;
        graficosPagina_.GetLibreria(ruta.c_str());
        b = graficosPagina_.FindGrafico(nombre);
    }
    if (!b) b = graficosManual_.FindGrafico(nombre);
    return b;
}
