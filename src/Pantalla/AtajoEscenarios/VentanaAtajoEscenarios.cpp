// The scenario shortcut window and the building of its file.
#include "Pantalla/AtajoEscenarios/VentanaAtajoEscenarios.h"

#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/Mundo.h"
#include "LibreriaGrafica/GEAreaDibujo.h"
#include "LibreriaGrafica/PixelesRGB565.h"
#include "Pantalla/SupraInterfaz/GestorVisores.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "Pantalla/SupraInterfaz/Visor.h"
#include "Plataforma/Rutas.h"
#include "Sonido/EventoInput.h"
#include "utils/GestorFicheros.h"
#include "utils/Opciones.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>

namespace {

// Builds, loads, draws and steers a mission's scenario previews. GeneraAte turns pictures into
// entries and writes them to disk, while Abre reads that file back, lays out the grid and attaches
// the window to the screen's root. The inner window only forwards drawing and input to the
// shortcut object that owns it. Input handlers change the scroll position, the grid and the chosen
// entry, and Update later applies the choice, because only there is the screen at hand. The grid
// must be recalculated whenever size or reduction changes, since scrolling, hit tests and drawing
// all read it.
constexpr int32_t kTeclaEscape = 27, kTeclaRePag = 33, kTeclaAvPag = 34, kTeclaArriba = 38, kTeclaAbajo = 40;

// A name that can stand as one component of a path.
bool IsNombrePlano(const std::string& n) {
    // Besides the separators refused below, an empty name, one over 127 characters, "." and ".."
    // are refused, because callers paste the name straight into a path.
    if (n.empty() || n.size() > 127 || n == "." || n == "..") return false;
    // Two dots in a row are refused anywhere, so "a..b" fails too, while a single dot as in "a.b"
    // passes.
    return n.find_first_of("\\/:") == std::string::npos && n.find("..") == std::string::npos;
}

bool IgualSinCaso(const std::string& a, const char* b) {
    const size_t n = std::strlen(b);
    if (a.size() != n) return false;
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // accented letters give where char is signed.
    for (size_t i = 0; i < n; i++)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The window in the game screen's tree; its drawing and input are the shortcut object's.
class VentanaAtajos : public V_Ventana {
public:
    // Keeps a reference only, so the owner must outlive the window; it does, as it holds the
    // window in a unique_ptr and cannot be copied.
    explicit VentanaAtajos(VentanaAtajoEscenarios& d) : dueno(d) {}
    // Leaves the parent first, so the tree keeps no pointer to a window about to be destroyed.
    void Free() override {
        if (padre) padre->RemoveHija(this);
        V_Ventana::Free();
    }
    void Draw(GEAreaDibujo& area) override { dueno.Draw(area); }
    bool OnKey(int32_t, const EventoInput& e) override { return dueno.OnKey(e); }
    void OnMouse(int32_t, const EventoInput& e) override { dueno.OnMouse(e); }
    VentanaAtajoEscenarios& dueno;
};

std::vector<std::string> NombresEscenarios() {
    std::vector<std::string> r;
    for (int32_t i = 0; g_Mundo && i < g_Mundo->GetNumEscenarios(); i++)
        if (const Escenario* e = g_Mundo->GetEscenario(i)) r.push_back(e->nombre);
    return r;
}

// Falls back to 640 x 480 when the screen has no viewer manager, so the outputs are set in either
// case.
void TamanoPantalla(SupraInterfaz& pantalla, int32_t& ancho, int32_t& alto) {
    ancho = 640, alto = 480;
    if (GestorVisores* g = pantalla.GetGestorVisores()) g->GetTamanoPantalla(ancho, alto);
}

} // namespace

// The window receives *this before construction has ended, which is fine because its constructor
// only stores the reference.
VentanaAtajoEscenarios::VentanaAtajoEscenarios() : ventana_(std::make_unique<VentanaAtajos>(*this)) {}

// Free has to run before the unique_ptr deletes the window, since it is what detaches a window
// still shown.
VentanaAtajoEscenarios::~VentanaAtajoEscenarios() {
    if (ventana_) ventana_->Free();
}

// For mission "M1" the result is DATA\MISIONES\M1\M1.ATE. A null mission becomes an empty name and
// is refused like one.
std::string VentanaAtajoEscenarios::GetRutaAte(const char* mision) {
    const std::string m = mision ? mision : "";
    if (!IsNombrePlano(m)) return {};
    return "DATA\\MISIONES\\" + m + "\\" + m + ".ATE";
}

// For mission "M1", "EXTERIOR" gives MISIONES/M1/EXTERIOR/RenderM1_000.bmp under the base
// directory, and "CASA" gives MISIONES/M1/CASA/Vista_1/Vista_1.bmp. The test for "EXTERIOR" is
// case-sensitive, so GeneraAte puts that name in capitals before calling.
std::string VentanaAtajoEscenarios::GetRutaGrafistas(const char* mision, const std::string& nombre) {
    const std::string m = mision ? mision : "";
    if (!IsNombrePlano(m) || !IsNombrePlano(nombre)) return {};
    const AjustesRutas ajustes = PlataformaLeeAjustesRutas();
    std::string base = ajustes.hayDirGrafistas ? ajustes.dirGrafistas : PlataformaDirectorioActual() + "/GRAFISTAS";
    // Adds the separator only when it is lacking, so a configured directory works with or without
    // a final slash.
    if (!base.empty() && base.back() != '/') base += '/';
    std::string r = base + "MISIONES/" + m + "/" + nombre + "/";
    r += nombre == "EXTERIOR" ? "Render" + m + "_000.bmp" : "Vista_1/Vista_1.bmp";
    // A path of 4096 characters or more counts as no path at all rather than being cut.
    return r.size() < 4096 ? r : std::string();
}

// The new entries are collected in a separate object, so the screen keeps its old one until the
// loop is over. The object installed here is neither placed nor shown; only Abre does that.
bool VentanaAtajoEscenarios::GeneraAte(SupraInterfaz& pantalla) {
    auto nuevo = std::make_unique<VentanaAtajoEscenarios>();
    nuevo->mision_ = pantalla.GetDirectorioMision();
    for (int32_t j = 0; g_Mundo && j < g_Mundo->GetNumEscenarios(); j++) {
        const Escenario* e = g_Mundo->GetEscenario(j);
        if (!e) continue;
        AtajoEscenario a;
        a.nombreEscenario = e->nombre.substr(0, kMaxTextoAtajo);
        const std::string& fichero = e->ficheroImagen.empty() ? e->nombre : e->ficheroImagen;
        // The picture name is cut at its first dot, so "CASA.X.BMP" gives "CASA"; without a dot,
        // find returns npos and substr keeps the whole name.
        a.nombre = IgualSinCaso(e->nombre, "EXTERIOR") ? "EXTERIOR" : fichero.substr(0, fichero.find('.'));
        a.nombre = a.nombre.substr(0, kMaxTextoAtajo);
        const std::string ruta = GetRutaGrafistas(nuevo->mision_.c_str(), a.nombre);
        ReduceAtajo(LeeBmp8(ruta.c_str()), a);
        nuevo->atajos_.push_back(std::move(a));
    }
    // The path must be taken before the move below, which leaves nuevo null. The replacement also
    // happens when the function then returns false.
    const std::string ruta = GetRutaAte(nuevo->mision_.c_str());
    pantalla.atajoEscenarios = std::move(nuevo);
    if (ruta.empty() || !g_GestorFicheros) return false;
    const std::vector<uint8_t> datos = SaveAte(pantalla.atajoEscenarios->atajos_);
    std::ofstream f(PlataformaRutaReal(g_GestorFicheros->GetRutaCompleta(ruta.c_str())), std::ios::binary);
    f.write(reinterpret_cast<const char*>(datos.data()), std::streamsize(datos.size()));
    // Closing before the test lets a failed final flush count as an error; a stream that never
    // opened also ends up false here.
    f.close();
    return bool(f);
}

int VentanaAtajoEscenarios::Abre(SupraInterfaz& pantalla) {
    // The old object goes first, so each failing return below leaves the screen without one.
    pantalla.atajoEscenarios.reset();
    auto nuevo = std::make_unique<VentanaAtajoEscenarios>();
    nuevo->mision_ = pantalla.GetDirectorioMision();
    const std::string ruta = GetRutaAte(nuevo->mision_.c_str());
    std::vector<uint8_t> datos;
    if (ruta.empty() || !g_GestorFicheros || g_GestorFicheros->LeeFicheroEntero(ruta.c_str(), datos) != 0) return 1;
    if (!nuevo->Carga(datos.data(), datos.size(), NombresEscenarios())) return 1;
    GestorVisores* g = pantalla.GetGestorVisores();
    nuevo->raiz = g ? g->GetRaiz() : nullptr;
    int32_t ancho = 0, alto = 0;
    TamanoPantalla(pantalla, ancho, alto);
    // Coloca needs the mission name and the loaded entries, both set above, to find the saved row
    // and compute the grid. Muestra comes after it and does nothing if raiz is null.
    nuevo->Coloca(ancho, alto);
    nuevo->Muestra(true);
    pantalla.atajoEscenarios = std::move(nuevo);
    return 0;
}

bool VentanaAtajoEscenarios::Carga(const uint8_t* datos, size_t tamano, const std::vector<std::string>& escenarios) {
    int32_t n = 0;
    // A readable file with no entries counts as a failure, and the entries are then cleared so
    // that nothing half read remains.
    cargado_ = LoadAte(datos, tamano, escenarios, atajos_, n) && n > 0;
    if (!cargado_) atajos_.clear();
    return cargado_;
}

void VentanaAtajoEscenarios::Recalcula(int32_t f) {
    rejilla_ = RejillaAtajos::Calcula(GetNumEntradas(), ancho_, alto_, f);
}

// The row is stored under the mission's name, so each mission keeps its own scroll position.
void VentanaAtajoEscenarios::GuardaFila() {
    if (g_Opciones) g_Opciones->SetValorNombrado(mision_.c_str(), primeraFila_);
}

void VentanaAtajoEscenarios::Coloca(int32_t ancho, int32_t alto) {
    ancho_ = ancho;
    alto_ = alto;
    const GERectangulo r{0, 0, ancho, alto};
    ventana_->Init(kIdVentana, "VENTANA ATAJO ESCENARIOS", &r);
    // The grid comes before the saved row is checked, because the check needs its column count.
    // Without options the reduction is 2 and the first row 0.
    Recalcula(g_Opciones ? g_Opciones->zoomoutAtajoEscenarios : 2);
    primeraFila_ = g_Opciones ? std::max(g_Opciones->FindIntNombrado(mision_.c_str()), 0) : 0;
    // A saved row that starts past the last entry goes back to 0: row 5 with 4 columns starts at
    // entry 20, too far for 18 entries. The product is taken in 64 bits because the row comes from
    // stored options and could overflow 32.
    if (int64_t(primeraFila_) * rejilla_.columnas >= GetNumEntradas()) {
        primeraFila_ = 0;
        GuardaFila();
    }
}

bool VentanaAtajoEscenarios::IsMostrada() const { return ventana_->padre != nullptr; }

void VentanaAtajoEscenarios::Muestra(bool mostrar) {
    // Asking for the present state does nothing, so the window is not added twice and a null
    // parent is not followed below.
    if (mostrar == IsMostrada()) return;
    if (!mostrar) {
        ventana_->padre->RemoveHija(ventana_.get());
        return;
    }
    if (!raiz) return;
    raiz->AddHija(ventana_.get());
    // Draw counts this down once per call, so the enlarged preview can first appear on the fifth
    // drawing after the window is shown.
    cuentaAtras_ = 5;
}

void VentanaAtajoEscenarios::Update(SupraInterfaz& pantalla) {
    int32_t ancho = 0, alto = 0;
    TamanoPantalla(pantalla, ancho, alto);
    if (ancho != ancho_) {
        ancho_ = ancho;
        alto_ = alto;
        ventana_->SetRect(GERectangulo{0, 0, ancho, alto});
        // A new width keeps the current reduction but changes the columns, so the old row would
        // point at other entries; scrolling restarts at the top and the saved row follows.
        Recalcula(rejilla_.f);
        primeraFila_ = 0;
        GuardaFila();
    }
    // A click leaves its entry number here until the next Update; a negative value means that
    // nothing was chosen.
    if (elegida_ < 0) return;
    GestorVisores* g = pantalla.GetGestorVisores();
    if (Visor* v = g ? g->GetVisorPrincipal() : nullptr) v->SetEscenario(elegida_);
    // Cleared at once so that one click switches the scenario once; the toggle after it then hides
    // a shown window.
    elegida_ = -1;
    Muestra(!IsMostrada());
}

bool VentanaAtajoEscenarios::OnKey(const EventoInput& e) {
    // Alt is noted before the event type is tested, so releasing a key updates it as well.
    alt_ = (e.modificadores & MOD_ALT) != 0;
    if (e.tipo != EVT_TECLA_ABAJO) return false;
    const int32_t visibles = rejilla_.filasVisibles, totales = rejilla_.filasTotales;
    switch (e.a) {
        case kTeclaEscape:
            if (!IsMostrada() && ancho_ != ventana_->rect.ancho) Recalcula(rejilla_.f);
            Muestra(!IsMostrada());
            return true;
        case kTeclaRePag: primeraFila_ = std::max(primeraFila_ - visibles, 0); break;
        // The last page stays full: with 10 rows, 3 visible and row 6 on top, the result is min(9,
        // 7) = 7. If all rows fit, the limit is zero or negative and the outer max gives 0.
        case kTeclaAvPag: primeraFila_ = std::max(std::min(primeraFila_ + visibles, totales - visibles), 0); break;
        case kTeclaArriba: primeraFila_ = std::max(primeraFila_ - 1, 0); break;
        case kTeclaAbajo:
            if (primeraFila_ + visibles < totales) primeraFila_++;
            break;
        // Other key presses are still reported as handled, but leave the saved row alone.
        default: return true;
    }
    GuardaFila();
    return true;
}

void VentanaAtajoEscenarios::OnMouse(const EventoInput& e) {
    alt_ = (e.modificadores & MOD_ALT) != 0;
    if (e.tipo == EVT_RATON_MOVIDO) {
        raton_[0] = e.a, raton_[1] = e.b;
    } else if (e.tipo == EVT_IZQ_ABAJO) {
        elegida_ = rejilla_.EntradaEn(e.a, e.b, primeraFila_, GetNumEntradas());
    } else if (e.tipo == EVT_RUEDA) {
        // The division truncates toward zero, so 240 gives two steps, -120 gives minus one, and
        // anything smaller than 120 either way is dropped.
        const int32_t pasos = e.c / 120;
        if (pasos == 0) return;
        if (e.modificadores & MOD_CONTROL) {
            const int32_t antes = rejilla_.f, columnasAntes = rejilla_.columnas;
            // Capping the shift at 8 keeps it well defined for large wheel values; the clamp below
            // then brings the result back to 1..8.
            const int32_t n = std::min(std::abs(pasos), 8);
            // A positive step halves the value and a negative one doubles it: from 4, one step
            // gives 2 or 8, and doubling 8 gives 16, clamped to 8.
            const int32_t f = pasos > 0 ? antes >> n : antes << n;
            Recalcula(std::clamp(f, 1, 8));
            if (g_Opciones) g_Opciones->zoomoutAtajoEscenarios = rejilla_.f;
            // Keeps roughly the same entry at the top: row 6 of 4 columns starts at entry 24,
            // which is row 3 of 8 columns. The old column count must therefore be saved before
            // Recalcula.
            primeraFila_ = rejilla_.columnas > 0 ? primeraFila_ * columnasAntes / rejilla_.columnas : 0;
            GuardaFila();
            return;
        }
        for (int32_t i = 0; i < std::abs(pasos) && i < 1024; i++) {
            if (pasos > 0)
                primeraFila_ = std::max(primeraFila_ - 1, 0);
            else if (primeraFila_ + rejilla_.filasVisibles < rejilla_.filasTotales)
                primeraFila_++;
            GuardaFila();
        }
    }
}

void VentanaAtajoEscenarios::Draw(GEAreaDibujo& area) {
    const int32_t f = rejilla_.f, w = kAnchoAtajo / f, h = kAltoAtajo / f;
    // The name is cut to the number of 8-pixel steps in the reduced width, but held between 5 and
    // 33 characters.
    const int32_t letras = std::min(std::max(kAnchoAtajo / (8 * f), 5), 33);
    int32_t i = primeraFila_ * rejilla_.columnas;
    for (int32_t fila = 0; fila < rejilla_.filasVisibles && i < GetNumEntradas(); fila++)
        for (int32_t col = 0; col < rejilla_.columnas && i < GetNumEntradas(); col++, i++) {
            const AtajoEscenario& a = atajos_[size_t(i)];
            const int32_t x = col * rejilla_.anchoCelda, y = fila * rejilla_.altoCelda;
            // An entry without a full-size picture still gets its frame and name, so its cell can
            // be seen and clicked.
            if (a.pixeles.size() == size_t(kAnchoAtajo) * kAltoAtajo)
                for (int32_t py = 0; py < h; py++) {
                    // Reduces by skipping, without averaging: with f at 2, target pixel (3, 1)
                    // comes from source column 6 of row 2.
                    const uint8_t* fuente = &a.pixeles[size_t(py * f) * kAnchoAtajo];
                    for (int32_t px = 0; px < w; px++)
                        area.PutPixel(x + px, y + py, a.paleta[fuente[px * f]], DIBUJO_NORMAL);
                }
            area.DrawRect(GERectangulo{x - 1, y - 1, w + 2, h + 2}, 0x9CD3, DIBUJO_NORMAL);
            area.DrawTextoSistema(x, y + h, 0xFFFF, 0, a.nombre.substr(0, size_t(letras)).c_str());
        }
    // The two marks show that rows are hidden above or below; the lower one uses the same test
    // that lets the down key scroll.
    if (primeraFila_ > 0) area.DrawTextoSistema(ancho_ - 48, 0, 0xF800, 0, "mas...");
    if (primeraFila_ + rejilla_.filasVisibles < rejilla_.filasTotales)
        area.DrawTextoSistema(ancho_ - 48, alto_ - 20, 0xF800, 0, "mas...");
    area.DrawTextoSistema(0, alto_ - 20, 0x07E0, 0, "Teclas: LEFTCLICK, RUEDARATON, ALT, CTRL+RUEDA");
    if (cuentaAtras_ > 0) cuentaAtras_--;
    // At f equal to 1 the grid already shows previews at full size, so the enlarged one is left
    // out.
    if (!alt_ || f == 1 || cuentaAtras_ != 0) return;
    const int32_t bajo = rejilla_.EntradaEn(raton_[0], raton_[1], primeraFila_, GetNumEntradas());
    if (bajo < 0 || atajos_[size_t(bajo)].pixeles.empty()) return;
    const AtajoEscenario& a = atajos_[size_t(bajo)];
    // The enlarged preview is centred along the bottom edge and drawn last, so it covers the grid
    // and the help text.
    const int32_t x0 = (ancho_ - kAnchoAtajo) / 2, y0 = alto_ - kAltoAtajo;
    for (int32_t py = 0; py < kAltoAtajo; py++)
        for (int32_t px = 0; px < kAnchoAtajo; px++)
            area.PutPixel(x0 + px, y0 + py, a.paleta[a.pixeles[size_t(py) * kAnchoAtajo + size_t(px)]], DIBUJO_NORMAL);
}
