// The collection screen.
#include "Pantalla/SupraInterfaz/Coleccionario.h"

#include "LibreriaGrafica/GEAreaDibujo.h"
#include "LibreriaGrafica/GEBitmap.h"
#include "LibreriaGrafica/GEFuente.h"
#include "LibreriaGrafica/GELibreriaGrafica.h"
#include "LibreriaGrafica/GEModoVideo.h"
#include "Pantalla/SupraInterfaz/ServiciosPantalla.h"
#include "utils/NodoMsb.h"
#include "Ventanas/GestorVentanas.h"
#include "Ventanas/V_BotonGrafico.h"
#include "Ventanas/V_Ventana.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

// Shows a collection as numbered pages: a background, previous and next arrows, and those pieces
// of the page that the isConseguido callback reports as obtained. Init builds the window manager
// with its root and two buttons, LoadPaginas reads the page descriptions, and Load fetches the
// pictures and ties each piece to its bitmap. They must run in that order, since Init empties the
// pages and Load resolves the names LoadPaginas stored. Draw recomputes the layout and paints the
// current page, while input and button presses only change paginaActual or leave. Pages count from
// 1, so the data of a page sits at paginaActual - 1.
Coleccionario* g_Coleccionario = nullptr;

namespace {

// The root window hands button presses to the screen.
class RaizColeccionario : public V_Ventana {
public:
    explicit RaizColeccionario(Coleccionario& c) : coleccionario(c) {}
    void OnNotificaHija(V_Ventana* hija, int32_t codigo, int32_t valor) override {
        if (codigo == NOTIF_BOTON_ACTIVADO && valor == 1) coleccionario.OnBoton(hija);
    }
    Coleccionario& coleccionario;
};

// A library file name from the mission file: one plain name, no folders and no way up.
bool NombreSimple(const char* n) { return n && *n && !std::strpbrk(n, "\\/:") && !std::strstr(n, ".."); }

} // namespace

Coleccionario::Coleccionario() = default;

Coleccionario::~Coleccionario() { LiberaTodo(); }

// Libera comes first because it takes the pictures off the buttons, which must still exist then.
// The button pointers are cleared after the manager has deleted them. It also copes with a screen
// that was never set up, so Init and the destructor can both call it.
void Coleccionario::LiberaTodo() {
    Libera();
    // The window manager deletes the root and the buttons.
    if (gestor) gestor->Destroy();
    gestor.reset();
    anterior = siguiente = nullptr;
    paginas.clear();
    numPaginas = -1;
    paginaActual = -1;
    inicializado = false;
}

// Starts over from nothing on each call, dropping loaded pages and pictures. Returns 1, with
// everything released, when the window manager fails.
int Coleccionario::Init() {
    LiberaTodo();
    nombreFondo[0] = 0;
    ficheroGraficos[0] = 0;
    origenX = origenY = 0;
    gestor = std::make_unique<GestorVentanas>();
    if (gestor->Init() != 0) {
        LiberaTodo();
        return 1;
    }
    auto* raiz = new RaizColeccionario(*this);
    // A provisional size; Coloca gives the root the real screen size later.
    GERectangulo r{0, 0, 640, 480};
    raiz->Init(0, "Coleccionario", &r);
    gestor->SetRaiz(raiz);
    anterior = new V_BotonGrafico;
    siguiente = new V_BotonGrafico;
    anterior->Init(true, false);
    siguiente->Init(true, false);
    raiz->AddHija(anterior);
    raiz->AddHija(siguiente);
    inicializado = true;
    return 0;
}

// The result tells only whether Init has succeeded. A missing section or an empty page list is no
// error: numPaginas stays -1 and Draw then shows no page.
int Coleccionario::LoadPaginas(const NodoMsb* seccion) {
    paginas.clear();
    numPaginas = -1;
    if (!seccion) return inicializado ? 0 : 1;
    seccion->GetCadenaTag("FONDO", nombreFondo, sizeof nombreFondo, "");
    seccion->GetCadenaTag("FICHERO_GRAFICOS", ficheroGraficos, sizeof ficheroGraficos, "");
    const NodoMsb* lista = seccion->FindTag("PAGINAS");
    int32_t n = lista ? lista->GetNumElementos() : 0;
    if (n >= 1) {
        numPaginas = n;
        paginaActual = 1;
        paginas.resize(size_t(n));
        for (int32_t p = 0; p < n; ++p) {
            const NodoMsb* pagina = lista->GetElemento(p);
            const NodoMsb* trozos = pagina ? pagina->FindTag("TROZOS") : nullptr;
            // A page without pieces still counts as a page and is shown empty.
            int32_t m = trozos ? trozos->GetNumElementos() : 0;
            for (int32_t t = 0; t < m; ++t) {
                Trozo trozo;
                const NodoMsb* nodo = trozos->GetElemento(t);
                // A picture and its place are read only for an entry with an ID. Other entries are
                // still added with Trozo's defaults, so the piece list keeps the length and order
                // of the data.
                if (nodo && nodo->FindTag("ID")) {
                    trozo.id = nodo->GetIntTag("ID", -1);
                    if (nodo->FindTag("BITMAP")) {
                        nodo->GetCadenaTag("BITMAP", trozo.nombre, sizeof trozo.nombre, "");
                        nodo->GetPuntoTag("COORDENADAS_PANTALLA", trozo.x, trozo.y, 0.0f, 0.0f);
                    }
                }
                paginas[size_t(p)].trozos.push_back(trozo);
            }
        }
    }
    return inicializado ? 0 : 1;
}

// Can be repeated, as it releases the previous pictures first and the page descriptions survive
// that.
int Coleccionario::Load() {
    Libera();
    // -1 until the first page is drawn, which tells "not drawn yet" from a page drawn with 0
    // pieces.
    trozosDibujados = -1;
    graficos = std::make_unique<GELibreriaGrafica>();
    graficosTrozos = std::make_unique<GELibreriaGrafica>();
    graficos->Carga("DATA\\INTERFAZ\\COLECCIONARIO.GRL");
    fondo = graficos->GetBitmap("COLECCIONARIO");
    imagenAnterior = graficos->GetBitmap("Boton_Anterior");
    imagenSiguiente = graficos->GetBitmap("Boton_Siguiente");
    // The buttons hold only the lit pictures; the plain ones are painted by Draw underneath them.
    if (anterior) anterior->SetGrafico(graficos->GetBitmap("Boton_Anterior_Iluminado"));
    if (siguiente) siguiente->SetGrafico(graficos->GetBitmap("Boton_Siguiente_Iluminado"));
    int32_t ancho = 640, alto = 480;
    GetTamanoPaginas(ancho, alto);
    // Has to follow the loading of fondo, whose size decides the origin.
    Coloca(ancho, alto);
    // The name comes from the mission data and is joined to a folder path, so empty names and
    // names with separators, a colon or ".." are not loaded.
    if (NombreSimple(ficheroGraficos))
        graficosTrozos->Carga((std::string("DATA\\INTERFAZ\\") + ficheroGraficos).c_str());
    // Names are resolved once here, so Draw needs no lookup per piece.
    for (Pagina& p : paginas)
        for (Trozo& t : p.trozos) t.grafico = t.nombre[0] ? graficosTrozos->GetBitmap(t.nombre) : nullptr;
    return 0;
}

// All borrowed bitmap pointers are cleared before the libraries they came from are destroyed. Page
// data, names and positions are kept.
void Coleccionario::Libera() {
    if (anterior) anterior->SetGrafico(nullptr);
    if (siguiente) siguiente->SetGrafico(nullptr);
    for (Pagina& p : paginas)
        for (Trozo& t : p.trozos) t.grafico = nullptr;
    fondo = imagenAnterior = imagenSiguiente = nullptr;
    graficos.reset();
    graficosTrozos.reset();
}

// Counts the pieces of all pages, obtained or not.
int32_t Coleccionario::GetNumTrozos() const {
    int32_t n = 0;
    for (const Pagina& p : paginas) n += int32_t(p.trozos.size());
    return n;
}

// Centres the background and hangs the buttons from its corner. A 640x480 background on an 800x600
// screen gives origin (80, 60) and the buttons at (105, 385) and (505, 385).
void Coleccionario::Coloca(int32_t ancho, int32_t alto) {
    anchoPantalla = ancho;
    altoPantalla = alto;
    if (gestor && gestor->GetRaiz()) gestor->GetRaiz()->SetRect({0, 0, ancho, alto});
    if (fondo) {
        // A screen smaller than the background pins it to the left or top edge instead of giving a
        // negative origin. Without a background the last origin is kept.
        origenX = std::max(0, (ancho - fondo->ancho) / 2);
        origenY = std::max(0, (alto - fondo->alto) / 2);
    }
    if (anterior) anterior->SetPos(origenX + 25, origenY + 325);
    if (siguiente) siguiente->SetPos(origenX + 425, origenY + 325);
}

void Coleccionario::NotificaModoVideo(const GEModoVideo& modo) {
    Coloca(modo.ancho > 0 ? modo.ancho : 640, modo.alto > 0 ? modo.alto : 480);
}

void Coleccionario::Update() {
    if (gestor) gestor->Update();
}

void Coleccionario::Draw(GEAreaDibujo& area) {
    int32_t ancho = anchoPantalla, alto = altoPantalla;
    // Asked again at every draw, so the layout follows a change of size even without
    // NotificaModoVideo.
    GetTamanoPaginas(ancho, alto);
    Coloca(ancho, alto);
    // Guards the index into paginas below as well: with no pages numPaginas is -1 and the test
    // fails.
    if (paginaActual >= 1 && paginaActual <= numPaginas) {
        if (fondo) area.DrawBitmap(origenX, origenY, fondo);
        GEBitmap* iluminadoAnterior = graficos ? graficos->GetBitmap("Boton_Anterior_Iluminado") : nullptr;
        GEBitmap* iluminadoSiguiente = graficos ? graficos->GetBitmap("Boton_Siguiente_Iluminado") : nullptr;
        // On the first page the back arrow loses both its plain and its lit picture; the last page
        // does the same with the forward arrow. The window stays, and OnBoton ignores its presses
        // there.
        if (paginaActual > 1) {
            if (anterior) anterior->SetGrafico(iluminadoAnterior);
            if (imagenAnterior) area.DrawBitmap(origenX + 25, origenY + 325, imagenAnterior);
        } else if (anterior) {
            anterior->SetGrafico(nullptr);
        }
        if (paginaActual >= numPaginas) {
            if (siguiente) siguiente->SetGrafico(nullptr);
        } else {
            if (siguiente) siguiente->SetGrafico(iluminadoSiguiente);
            if (imagenSiguiente) area.DrawBitmap(origenX + 425, origenY + 325, imagenSiguiente);
        }
        Coloca(ancho, alto);
        ServiciosPantalla* servicios = GetServiciosPantalla();
        // The screen's own font wins, then the small font of the services; with neither, the page
        // number is left out.
        const GEFuente* f = fuente ? fuente : servicios ? servicios->GetFuentePequena() : nullptr;
        if (f) {
            char texto[32];
            std::snprintf(texto, sizeof texto, "%d/%d", int(paginaActual), int(numPaginas));
            // Centres the text over the background: 640 wide with a text of 40 gives 300. A text
            // wider than the background, or no background, starts at the origin.
            int32_t mitad = ((fondo ? fondo->ancho : 0) - f->GetAnchoTexto(texto)) / 2;
            area.DrawTexto(*f, mitad < 0 ? origenX : origenX + mitad, origenY + 40, 0, texto, DIBUJO_NORMAL);
        }
        trozosDibujados = 0;
        // A piece needs both a picture and a yes from the callback; while no callback is set, none
        // is drawn.
        for (const Trozo& t : paginas[size_t(paginaActual - 1)].trozos)
            if (t.grafico && isConseguido && isConseguido(t.id)) {
                area.DrawBitmap(origenX + int32_t(t.x), origenY + int32_t(t.y), t.grafico);
                trozosDibujados++;
            }
    }
    // Drawn last, so the lit buttons cover the plain arrows; it runs even when there is no page to
    // show.
    if (gestor) gestor->Draw(area);
}

void Coleccionario::Sal() {
    if (ServiciosPantalla* s = GetServiciosPantalla()) s->SalDePaginas();
}

// The window manager sees every event first, so its buttons can react; the screen then handles the
// right button and the keys itself. Key 37 goes back a page and 39 forward, within the same limits
// as the buttons.
void Coleccionario::OnInput(const EventoInput& e) {
    if (gestor) {
        if (IsEventoTeclado(e))
            gestor->OnKey(0, e);
        else if (IsEventoRaton(e))
            gestor->OnMouse(0, e);
        else
            gestor->Notifica(0, e);
    }
    if (e.tipo == EVT_DCHO_ABAJO) {
        Sal();
        return;
    }
    if (e.tipo != EVT_TECLA_ABAJO) return;
    if (e.a == 27)
        Sal();
    else if (e.a == 37 && paginaActual > 1)
        --paginaActual;
    else if (e.a == 39 && paginaActual < numPaginas)
        ++paginaActual;
}

// The null test matters because anterior and siguiente are null before Init, and a null boton
// would otherwise match them. The page limits are checked here since the buttons stay in place on
// the first and last pages.
void Coleccionario::OnBoton(V_Ventana* boton) {
    if (boton && boton == anterior && paginaActual > 1)
        --paginaActual;
    else if (boton && boton == siguiente && paginaActual < numPaginas)
        ++paginaActual;
}
