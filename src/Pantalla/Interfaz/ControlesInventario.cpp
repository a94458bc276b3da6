// The inventory window's button, portrait and grid controls.
#include "Pantalla/Interfaz/ControlesInventario.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/ContenidoBicho.h"
#include "Juego/Bichos/CuadriculaMochila.h"
#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Bichos/ObjetosBicho.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Bichos/TablasPersonajes.h"
#include "Juego/Partida/EstadoPartida.h"
#include "LibreriaGrafica/GEBitmap.h"
#include "LibreriaGrafica/GEFuente.h"
#include "LibreriaGrafica/GestorLibreriasGraficas.h"
#include "Pantalla/Caras/AnimacionCara.h"
#include "Pantalla/Caras/CaraRetrato.h"
#include "Pantalla/Interfaz/TablasComando.h"
#include "Pantalla/Interfaz/VentanaInventario.h"
#include "Pantalla/SupraInterfaz/ServiciosPantalla.h"
#include "Ventanas/GestorVentanas.h"
#include "utils/TablaCadenas.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// The drop preview's colours.
constexpr uint8_t kColorJunta[3] = {42, 58, 143};
constexpr uint8_t kColorColoca[3] = {28, 58, 52};
constexpr uint8_t kColorRechazo[3] = {255, 0, 0};

// Null when the window, its libraries, the name or the picture is missing. Callers test for it, so
// a missing picture drops only that part of the drawing.
GEBitmap* Grafico(InventarioIntercambio* v, const char* nombre) {
    GestorLibreriasGraficas* g = v ? v->GetGraficos() : nullptr;
    return g && nombre && *nombre ? g->FindGrafico(nombre) : nullptr;
}

// The id is turned into a table key first. A static empty table serves while none is loaded.
const char* TextoTabla(const char* id) {
    static TablaCadenas vacia;
    const TablaCadenas& t = g_TablaCadenas ? *g_TablaCadenas : vacia;
    return t.GetCadena(IdCadena(id));
}

const GEFuente* FuenteInterfaz() {
    ServiciosPantalla* s = GetServiciosPantalla();
    return s ? s->GetFuentePequena() : nullptr;
}

// The right and bottom edges are outside: with x 10 and width 20, the points 10 to 29 are in.
bool Dentro(const GERectangulo& r, int32_t x, int32_t y) {
    return x >= r.x && x < r.x + r.ancho && y >= r.y && y < r.y + r.alto;
}

} // namespace

// ---- The button.

int BotonInventario::Init(int32_t capaNueva, const char* normal, const char* activa, const char* bajoPuntero,
                          InventarioIntercambio* v, int32_t idNuevo, const char* nombre, int32_t x, int32_t y) {
    ventana = v;
    id = idNuevo;
    imagenes[IMAGEN_NORMAL] = Grafico(v, normal);
    imagenes[IMAGEN_ACTIVA] = Grafico(v, activa);
    imagenes[IMAGEN_ENCIMA] = Grafico(v, bajoPuntero);
    int32_t ancho = 0, alto = 0;
    for (GEBitmap* b : imagenes) {
        if (!b) continue;
        ancho = std::max(ancho, b->ancho);
        alto = std::max(alto, b->alto);
    }
    // The size is the largest width and the largest height among the images found, so the area
    // does not change with the picture shown. With none found it is 0 by 0.
    const GERectangulo r{x, y, ancho, alto};
    pulsado = activo = encima = 0;
    return V_Ventana::Init(capaNueva, nombre, &r);
}

GEBitmap* BotonInventario::GetImagenActual() const {
    // Pressed or active comes before the pointer. The result may be null, and Draw then paints no
    // picture.
    if (pulsado || activo) return imagenes[IMAGEN_ACTIVA];
    return encima ? imagenes[IMAGEN_ENCIMA] : imagenes[IMAGEN_NORMAL];
}

void BotonInventario::Draw(GEAreaDibujo& area) {
    if (GEBitmap* b = GetImagenActual()) area.DrawBitmap(rect.x, rect.y, b);
    V_Ventana::Draw(area);
}

void BotonInventario::OnMouseLeave() {
    encima = 0;
    V_Ventana::OnMouseLeave();
}

// The press logic is kept apart from what a click does, which OnClick decides. A left click counts
// on release, while a right press cancels the window's mode at once.
void PulsableInventario::OnMouse(int32_t, const EventoInput& e) {
    switch (e.tipo) {
        case EVT_IZQ_ABAJO:
            pulsado = 1;
            if (gestor) gestor->SetCaptura(this);
            break;
        case EVT_DCHO_ABAJO:
            // The right button takes the capture too but leaves pulsado alone, so its release can
            // never become a click.
            if (gestor) gestor->SetCaptura(this);
            if (ventana) ventana->CancelaModo();
            break;
        case EVT_IZQ_ARRIBA:
            // A release without a press here, such as the end of a drag begun elsewhere, is
            // ignored.
            if (!pulsado) break;
            if (gestor) gestor->ReleaseCaptura(this);
            // Cleared before OnClick, so whatever the click starts finds the control already up.
            pulsado = 0;
            if (IsInside(e.a, e.b) && ventana) OnClick();
            break;
        case EVT_DCHO_ARRIBA:
            if (gestor) gestor->ReleaseCaptura(this);
            break;
        default: break;
    }
}

// The pointer is not tested here: OnMouse calls this only with a window set.
void BotonInventario::OnClick() { ventana->OnBoton(id); }

const char* BotonInventario::GetTooltip(int32_t, int32_t) {
    static const char* const kTextos[4] = {"BIIN", "BIEX", "BISA", "BIUS"};
    // Ids run from 1 to 4 and the array from 0, so id 3 takes \"BISA\". Any other id has no
    // tooltip.
    return id >= 1 && id <= 4 ? TextoTabla(kTextos[id - 1]) : nullptr;
}

// ---- The portrait.

RetratoInventario::RetratoInventario() = default;
RetratoInventario::~RetratoInventario() = default;

int RetratoInventario::Init(int32_t capaNueva, InventarioIntercambio* v, Bicho* b, int32_t x, int32_t y,
                            const char* nombre) {
    ventana = v;
    bicho = b;
    pulsado = seleccionado = 0;
    // The name is copied and cut to the field's size, so the caller's string need not outlive the
    // call. Null becomes empty.
    std::snprintf(nombreCara, sizeof nombreCara, "%s", nombre ? nombre : "");
    const GERectangulo r{x, y, kAncho, kAlto};
    if (int error = V_Ventana::Init(capaNueva, nombreCara, &r)) return error;
    // The face picture is named by the face text; the token goes in the unused hovered slot.
    retrato = std::make_unique<CaraRetrato>();
    retrato->Init(nombreCara, b ? b->GetNombreToken() : "", "", "", "");
    animacion.reset();
    cara = kCaraGenerica;
    // Without a character the index is 0, which is outside 1 to 10, and the portrait gets no
    // animation.
    const int32_t indice = b ? GetIndiceComandoDeToken(b->GetNombreToken()) : 0;
    if (indice >= 1 && indice <= 10) {
        animacion = std::make_unique<AnimacionCara>();
        animacion->Init(x, y);
        constexpr int32_t kIndiceVaziri = 9;
        // With no life left the animated face is not requested, unless the difficulty is 0 or the
        // index is kIndiceVaziri. The animation then exists, but cara stays kCaraGenerica.
        if (b->vida > 0 || GetEstadoPartida().dificultad == 0 || indice == kIndiceVaziri) {
            cara = indice;
            animacion->Pide(indice, GetSecuenciaCara(indice, 1), 0, 0, 1, 1);
        }
    }
    return 0;
}

void RetratoInventario::OnClick() { ventana->OnClickRetrato(bicho); }

void RetratoInventario::Draw(GEAreaDibujo& area) {
    // The portrait face, lit when selected or pressed; the 3D face over it.
    GEAreaDibujo sub;
    if (retrato && sub.InitSubArea(area, rect) == 0) {
        retrato->SetSeleccionada(seleccionado != 0);
        retrato->pulsada = pulsado;
        // Life, selection and press are handed over on every draw, so the portrait needs no notice
        // when they change.
        if (bicho) retrato->vida = int32_t(bicho->GetPorcentajeVida());
        // The position is converted to the sub-area's own coordinates. If both start at the same
        // point the offset is 0; if the sub-area starts 10 pixels further right it is -10, and the
        // face keeps its place on screen.
        retrato->Draw(sub, area.x + rect.x - sub.x, area.y + rect.y - sub.y, rect.ancho, rect.alto);
    }
    if (animacion) animacion->Draw(area);
    V_Ventana::Draw(area);
}

// ---- The grid.

int RejillaInventario::Init(int32_t capaNueva, CuadriculaMochila* c, InventarioIntercambio* v, int32_t x, int32_t y) {
    cuadricula = c;
    ventana = v;
    arrastrado = enmarcado = pendiente = nullptr;
    arrastreX = arrastreY = offsetX = offsetY = 0;
    // The fields are set before this test, so after a failure the other methods find a null grid
    // and draw or return nothing from it.
    if (!c) return 1;
    fondo = Grafico(v, NombreGraficoCuad(uint32_t(c->grafico)));
    // Three of the grid pictures have a cell picture of their own, which Draw lays over the
    // background at the first cell.
    switch (c->grafico) {
        case 2: celdaArma = Grafico(v, "Cuadfusil"); break;
        case 3: celdaArma = Grafico(v, "Cuadpistola"); break;
        case 4: celdaArma = Grafico(v, "Cuadbazooka"); break;
        default: celdaArma = nullptr; break;
    }
    // The window takes its size from the background alone; without that picture it is 0 by 0.
    const GERectangulo r{x, y, fondo ? fondo->ancho : 0, fondo ? fondo->alto : 0};
    return V_Ventana::Init(capaNueva, nullptr, &r) != 0 ? 1 : 0;
}

Bicho* RejillaInventario::GetDueno() const { return cuadricula ? cuadricula->dueno : nullptr; }

// Gives the top left corner of a cell, on screen. The margins are the border between the window's
// edge and the first cell.
void RejillaInventario::CeldaAPixel(int32_t columna, int32_t fila, int32_t& x, int32_t& y) const {
    x = rect.x + columna * kLadoCeldaInventario + kMargenXRejilla;
    y = rect.y + fila * kLadoCeldaInventario + kMargenYRejilla;
}

// Integer division rounds towards zero, so a point one pixel left of the first cell also gives
// column 0. The result alone does not prove that the point is on the grid; GetTooltip checks that
// with GetAreaCeldas.
void RejillaInventario::PixelACelda(int32_t x, int32_t y, int32_t& columna, int32_t& fila) const {
    columna = (x - rect.x - kMargenXRejilla) / kLadoCeldaInventario;
    fila = (y - rect.y - kMargenYRejilla) / kLadoCeldaInventario;
}

// Without a grid the area has no size, so Dentro is false for every point.
GERectangulo RejillaInventario::GetAreaCeldas() const {
    const int32_t columnas = cuadricula ? cuadricula->ancho : 0, filas = cuadricula ? cuadricula->alto : 0;
    return {rect.x + kMargenXRejilla, rect.y + kMargenYRejilla, columnas * kLadoCeldaInventario,
            filas * kLadoCeldaInventario};
}

// The offset is the distance from the item's corner to the pointer. OnMouse subtracts it on each
// move: pointer 210 with offset 10 puts the corner at 200.
void RejillaInventario::SetArrastre(Bicho* objeto, int32_t x, int32_t y, int32_t dx, int32_t dy) {
    arrastrado = objeto;
    arrastreX = x, arrastreY = y;
    offsetX = dx, offsetY = dy;
}

void RejillaInventario::OnMouse(int32_t, const EventoInput& e) {
    if (!ventana) return;
    int32_t columna = 0, fila = 0;
    PixelACelda(e.a, e.b, columna, fila);
    switch (e.tipo) {
        case EVT_RATON_MOVIDO:
            // While an item is dragged the window gets the raw point, because the target may be
            // another grid; otherwise it gets the cell.
            if (arrastrado) {
                arrastreX = e.a - offsetX, arrastreY = e.b - offsetY;
                ventana->OnRatonArrastre(e.a, e.b);
            } else {
                ventana->OnRatonCelda(this, columna, fila);
            }
            break;
        case EVT_IZQ_ABAJO: ventana->OnClickCelda(this, e, columna, fila); break;
        case EVT_DCHO_ABAJO:
        case EVT_DCHO_DOBLE: ventana->OnClickDerechoCelda(this, e, columna, fila); break;
        default: break;
    }
}

const char* RejillaInventario::GetTooltip(int32_t x, int32_t y) {
    int32_t columna = 0, fila = 0;
    PixelACelda(x, y, columna, fila);
    // The cell is looked up only for points inside the cell area. An empty cell, or an item
    // without help text, falls through to the general text.
    const ColocacionMochila* c =
        cuadricula && Dentro(GetAreaCeldas(), x, y) ? cuadricula->GetColocacionEn(columna, fila) : nullptr;
    if (c && c->objeto) {
        const char* t = c->objeto->GetTextoAyuda();
        if (t) return t;
    }
    return TextoTabla("VINV");
}

// The order is the stacking: background, name and held marks first, then the preview and the
// corners, and the items last so that nothing drawn here covers them.
void RejillaInventario::Draw(GEAreaDibujo& area) {
    if (fondo) area.DrawBitmap(rect.x, rect.y, fondo);
    if (celdaArma) area.DrawBitmap(rect.x + kMargenXRejilla, rect.y + kMargenYRejilla, celdaArma);
    // The owner's name over the background.
    Bicho* d = GetDueno();
    // The background is needed as well, since its width centres the name: 200 wide with a text of
    // 60 starts it 70 pixels in.
    if (const GEFuente* f = FuenteInterfaz(); f && d && fondo) {
        const char* nombre = nullptr;
        constexpr uint32_t kTipoSinNombre = 28;
        if (d->tipo != kTipoSinNombre)
            if (const uint32_t texto = GetDatoComando(d))
                nombre = g_TablaCadenas ? g_TablaCadenas->GetCadena(texto) : nullptr;
        // The help text serves for owners of the type left out above, and for those without a name
        // in the table.
        if (!nombre) nombre = d->GetTextoAyuda();
        if (nombre) {
            const int32_t ancho = f->GetAnchoTexto(nombre);
            area.DrawTexto(*f, rect.x + (fondo->ancho - ancho) / 2, rect.y + f->altoLinea / 2 - 7,
                           area.GetColor(255, 255, 255), nombre, DIBUJO_NORMAL);
        }
    }
    // Items held fast in their container.
    if (cuadricula) {
        if (GEBitmap* fija = Grafico(ventana, "CellCuadGrid")) {
            for (IteradorLista<ColocacionMochila*> it(cuadricula->colocaciones); !it.IsFin(); it.Next()) {
                const ColocacionMochila* c = it.Get();
                const Bicho* o = c->objeto;
                // An item is marked when it is locked or cannot be taken out. The one being
                // dragged is left unmarked.
                if (!o || o == arrastrado || (!o->bloqueadoEnContenedor && IsCogibleDeContenedor(o))) continue;
                int32_t w = 1, h = 1;
                // The footprint depends on the rotation, and the mark is repeated on each cell it
                // covers.
                GetHuellaMochila(c->objeto, c->rotado != 0, &w, &h);
                for (int32_t j = 0; j < h; ++j)
                    for (int32_t i = 0; i < w; ++i) {
                        int32_t x = 0, y = 0;
                        CeldaAPixel(c->x + i, c->y + j, x, y);
                        area.DrawBitmap(x, y, fija, 0, nullptr, DIBUJO_MEDIO);
                    }
            }
        }
    }
    DibujaPrevia(area);
    DibujaEsquinas(area);
    DibujaObjetos(area);
    V_Ventana::Draw(area);
}

// Serves both ways of moving an item, by drag and by MODO_MANDO. The window judges the target, so
// the colour follows the same evaluation in either mode.
void RejillaInventario::DibujaPrevia(GEAreaDibujo& area) {
    if (!ventana || !cuadricula) return;
    const bool arrastrando = ventana->modo == InventarioIntercambio::MODO_ARRASTRE && ventana->arrastrado;
    const bool moviendo = ventana->modo == InventarioIntercambio::MODO_MANDO && ventana->seleccionMando;
    if (!arrastrando && !moviendo) return;
    const InventarioIntercambio::EvaluacionDestino ev = ventana->EvaluaDestino();
    // The window may have several grids, and each one runs this; only the grid under the target
    // paints.
    if (ev.rejilla != this) return;
    // A rejection overrides the other outcomes. A destination that neither joins nor places leaves
    // the colour null, which is drawn as black below.
    const uint8_t* color = ev.rechazado                                          ? kColorRechazo
                           : ev.destino == InventarioIntercambio::DESTINO_JUNTA  ? kColorJunta
                           : ev.destino == InventarioIntercambio::DESTINO_COLOCA ? kColorColoca
                                                                                 : nullptr;
    Bicho* objeto = arrastrando ? ventana->arrastrado : ventana->seleccionMando;
    int32_t w = 1, h = 1;
    GetHuellaMochila(objeto, false, &w, &h);
    const GERectangulo celdas = GetAreaCeldas();
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    CeldaAPixel(ev.columna, ev.fila, x0, y0);
    // The last cell is inside the footprint, hence the -1: column 3 with width 2 ends at column 4.
    CeldaAPixel(ev.columna + w - 1, ev.fila + h - 1, x1, y1);
    // With both end cells on the grid the ones between are too. An item that would stick out gets
    // no preview at all.
    if (!Dentro(celdas, x0, y0) || !Dentro(celdas, x1, y1)) return;
    const uint16_t c = color ? area.GetColor(color[0], color[1], color[2]) : area.GetColor(0, 0, 0);
    for (int32_t j = 0; j < h; ++j)
        for (int32_t i = 0; i < w; ++i)
            area.FillRect({x0 + i * kLadoCeldaInventario, y0 + j * kLadoCeldaInventario, kLadoCeldaInventario,
                           kLadoCeldaInventario},
                          c, DIBUJO_MEDIO);
}

void RejillaInventario::DibujaEsquinas(GEAreaDibujo& area) {
    // A framed item that is not placed in this grid gives null, and no corners are drawn.
    const ColocacionMochila* c = cuadricula && enmarcado ? cuadricula->FindItem(enmarcado) : nullptr;
    if (!c) return;
    int32_t w = 1, h = 1;
    GetHuellaMochila(c->objeto, c->rotado != 0, &w, &h);
    int32_t x = 0, y = 0;
    CeldaAPixel(c->x, c->y, x, y);
    // Distance from the first cell to the last, not to the far edge: three cells wide gives two
    // cell sides. Each corner picture is drawn from the top left of its own cell.
    const int32_t dx = w * kLadoCeldaInventario - kLadoCeldaInventario;
    const int32_t dy = h * kLadoCeldaInventario - kLadoCeldaInventario;
    const struct {
        const char* nombre;
        int32_t x, y;
    } esquinas[4] = {{"EsqSupI", x, y}, {"EsqSupD", x + dx, y}, {"EsqInfI", x, y + dy}, {"EsqInfD", x + dx, y + dy}};
    for (const auto& e : esquinas)
        if (GEBitmap* b = Grafico(ventana, e.nombre)) area.DrawBitmap(e.x, e.y, b);
}

void RejillaInventario::DibujaObjetos(GEAreaDibujo& area) {
    if (!cuadricula) return;
    GestorLibreriasGraficas* g = ventana ? ventana->GetGraficos() : nullptr;
    const bool red = GetEstadoPartida().red;
    for (IteradorLista<ColocacionMochila*> it(cuadricula->colocaciones); !it.IsFin(); it.Next()) {
        const ColocacionMochila* c = it.Get();
        Bicho* o = c->objeto;
        // Pending and lifted items are skipped completely, in a network game as well.
        if (!o || o == pendiente || c->levantado) continue;
        int32_t x = 0, y = 0;
        CeldaAPixel(c->x, c->y, x, y);
        // The item in the hand, or one hidden in its container, shows faintly, and only in a
        // network game.
        if (o == arrastrado || IsOcultoEnContenedor(o)) {
            if (red) DibujaIconoObjeto(area, g, o, x, y, DIBUJO_MEDIO);
            continue;
        }
        DibujaIconoObjeto(area, g, o, x, y, DIBUJO_NORMAL);
        char info[129] = {};
        const GEFuente* f = FuenteInterfaz();
        // One byte is held back from the size, so the zero set by the initialiser stays at the end
        // of a full text.
        if (f && o->WriteInfoCompor(info, int32_t(sizeof info) - 1) && info[0]) {
            int32_t w = 1, h = 1;
            GetHuellaMochila(o, c->rotado != 0, &w, &h);
            const int32_t derecha = x + w * kLadoCeldaInventario, abajo = y + h * kLadoCeldaInventario;
            // The text is aligned to the right, 4 pixels in from the footprint's edge: with the
            // edge at 300 and a text of 20 it starts at 276.
            area.DrawTexto(*f, derecha - f->GetAnchoTexto(info) - 4, abajo - 7 - f->altoLinea / 2,
                           area.GetColor(255, 255, 255), info, DIBUJO_NORMAL);
        }
    }
}

// ---- Documents and icons.

bool IsOcultoEnContenedor(const Bicho* o) {
    // Every link is tested, so an item that lies in no container simply counts as not hidden.
    return o && o->contenedor && o->contenedor->contenido && o->contenedor->contenido->IsOculto(o);
}

// Each of the three low bits adds one picture, and the caller's array needs room for three. A
// value of 5 gives \"CDOCMAP\" and then \"CCODEBOOK\", and returns 2.
int32_t GetPartesDocumento(uint8_t dato, const char* nombres[3]) {
    int32_t n = 0;
    if (dato & 4) nombres[n++] = "CDOCMAP";
    if (dato & 2) nombres[n++] = "CDOCREF";
    if (dato & 1) nombres[n++] = "CCODEBOOK";
    return n;
}

void DibujaDocumento(GEAreaDibujo& area, GestorLibreriasGraficas* graficos, const Bicho* documento, int32_t x,
                     int32_t y) {
    if (!graficos || !documento || !documento->datosTipo) return;
    const char* partes[3] = {};
    const int32_t n = GetPartesDocumento(uint8_t(documento->datosTipo->palabras[0]), partes);
    // The parts share one position, so they are laid over each other in the order given and a
    // later one covers an earlier one.
    for (int32_t i = 0; i < n; ++i)
        if (GEBitmap* b = graficos->FindGrafico(partes[i])) area.DrawBitmap(x, y, b);
}

void DibujaIconoObjeto(GEAreaDibujo& area, GestorLibreriasGraficas* graficos, const Bicho* objeto, int32_t x, int32_t y,
                       ModoDibujo modo) {
    if (!graficos || !objeto) return;
    // A document has no single icon: its picture is put together from the parts its data names.
    if (objeto->tipo == TPB_DOCS_ZEZIDIV) {
        DibujaDocumento(area, graficos, objeto, x, y);
        return;
    }
    char nombre[64] = {};
    objeto->GetNombreIcono(nombre, sizeof nombre);
    // An empty icon name is not looked up, and a picture that is not found draws nothing.
    if (GEBitmap* b = nombre[0] ? graficos->FindGrafico(nombre) : nullptr) area.DrawBitmap(x, y, b, 0, nullptr, modo);
}
