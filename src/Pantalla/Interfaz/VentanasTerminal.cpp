// The windows of the items panel's control kinds.
#include "Pantalla/Interfaz/VentanasTerminal.h"

#include "Juego/Partida/EstadoPartida.h"
#include "LibreriaGrafica/GEBitmap.h"
#include "LibreriaGrafica/GEFuente.h"
#include "LibreriaGrafica/GELibreriaGrafica.h"
#include "LibreriaGrafica/GEPaleta.h"
#include "LibreriaGrafica/GestorLibreriasGraficas.h"
#include "Pantalla/Interfaz/ControlTerminal.h"
#include "Pantalla/Interfaz/TablasComando.h"
#include "Pantalla/Interfaz/Terminal.h"
#include "Pantalla/SupraInterfaz/ServiciosPantalla.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "Pantalla/Caras/LibreriaSecuencias3d.h"
#include "Sonido/MapeadorInput.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// GetImagen switches the buttons of these two elements to their second frame set when the 3D faces
// option is on.
constexpr int32_t kIdScrollIzquierda = 120, kIdScrollDerecha = 121;
// Groups of the owning control: GetFondo chooses the background by them, and DrawLetra how far the
// letter moves with a press.
constexpr int32_t kGrupoMochila = 3, kGrupoGlobal = 5, kGrupoActivadores = 6;

// A null control gives a null terminal, which GraficoTerminal and CargaLibreriaTerminal accept, so
// the InitVentana methods need no check of their own.
Terminal* TerminalDe(const ControlTerminal* d) { return d ? d->terminal : nullptr; }

// The picture a text key of the node names; null when the key is empty or names none.
GEBitmap* GraficoClave(const Terminal* t, const NodoMsb* nodo, const char* clave) {
    char nombre[64];
    nodo->GetCadenaTag(clave, nombre, sizeof nombre, "");
    return nombre[0] ? GraficoTerminal(t, nombre) : nullptr;
}

// Loads the node's LIBRERIA when it names one; false when it names one that does not load.
bool CargaLibreriaClave(const Terminal* t, const NodoMsb* nodo) {
    char nombre[64];
    nodo->GetCadenaTag("LIBRERIA", nombre, sizeof nombre, "");
    return !nombre[0] || CargaLibreriaTerminal(t, nombre);
}

// The point of the area where a window point lies, and the window's own drawing area.
struct AreaVentana {
    GEAreaDibujo sub;
    int32_t x = 0, y = 0;
    // Callers draw on sub and add their offsets to x and y, which are the window's origin in that
    // area's coordinates.
    AreaVentana(const V_Ventana& v, GEAreaDibujo& area) {
        PuntoVentana p;
        v.GetPosEnSuperficie(sub, area, p);
        x = p.x;
        y = p.y;
    }
};

const GEFuente* FuenteMinima() {
    ServiciosPantalla* s = GetServiciosPantalla();
    return s ? s->GetFuenteMinima() : nullptr;
}

// Palette row fila of the image's palette, brightened by the factor.
void FilaBrillo(GEPaleta* p, float factor, int32_t fila) {
    p->CalculaFila(FormatoRGB565, factor, factor, factor, fila);
}

} // namespace

// Null or empty arguments give null, so callers need to test only the result.
GEBitmap* GraficoTerminal(const Terminal* t, const char* nombre) {
    return t && t->graficos && nombre && nombre[0] ? t->graficos->FindGrafico(nombre) : nullptr;
}

bool CargaLibreriaTerminal(const Terminal* t, const char* nombre) {
    if (!t || !t->graficos || !nombre || !nombre[0]) return false;
    const std::string ruta = std::string("DATA\\INTERFAZ\\") + nombre;
    // The pointer serves only as a test of success; the pictures are looked up afterwards by name
    // through the same manager.
    return t->graficos->GetLibreria(ruta.c_str()) != nullptr;
}

// Shows the lowest rows of the picture by clipping, not by scaling. With a height of 40 at 25
// percent, FilasBarra gives 10, and the clip starts 30 rows below y.
void DrawBarraTerminal(GEAreaDibujo& area, int32_t x, int32_t y, GEBitmap* grafico, int32_t porcentaje) {
    if (!grafico) return;
    const int32_t h = grafico->alto;
    const int32_t c = FilasBarra(h, porcentaje);
    if (c <= 0) return;
    GEAreaDibujo recorte;
    if (recorte.InitSubArea(area, {x, y + h - c, grafico->ancho, c}) != 0) return;
    // The whole picture is drawn at its usual place, expressed from the clip's origin: with area.y
    // 0, y 50 and a clip starting at 80, it goes to -30 and its first 30 rows fall outside.
    recorte.DrawBitmap(area.x + x - recorte.x, area.y + y - recorte.y, grafico);
}

// --- Countdown ---

void VentanaContador::GetTexto(char* buffer, int32_t tamano, int32_t& dx) const {
    TextoContador(minutos, segundos, decimas, tresPartes != 0, buffer, tamano);
    // The text without minutes is shorter, so it starts further along by a fixed shift.
    dx = tresPartes ? 0 : kDesplazamientoDosPartes;
}

void VentanaContador::Draw(GEAreaDibujo& area) {
    if (!IsDibujable()) return;
    ServiciosPantalla* s = GetServiciosPantalla();
    const GEFuente* f = s ? s->GetFuenteContador() : nullptr;
    // Without a font only the text is left out; the children are still drawn.
    if (f) {
        char texto[32];
        int32_t dx = 0;
        GetTexto(texto, int32_t(sizeof texto), dx);
        AreaVentana a(*this, area);
        a.sub.DrawTexto(*f, a.x + dx, a.y, 0, texto, DIBUJO_NORMAL);
    }
    V_Ventana::Draw(area);
}

// --- Selected face ---

int VentanaCaraSeleccionada::InitVentana(ControlTerminal* d, const NodoMsb* nodo) {
    // Init goes first because the animation starts at the rectangle it sets.
    if (Init(d, nodo) != 0) return 1;
    animacion.Init(rect.x, rect.y);
    return 0;
}

// The animation is placed here too, since the mouse may ask before the next draw. It is tested in
// the rectangle's coordinates, so the origin that IsInside took away is added again. A window that
// is not drawn has no opaque point and lets the mouse through.
bool VentanaCaraSeleccionada::IsPixelOpaco(int32_t x, int32_t y) const {
    if (!IsDibujable()) return false;
    ColocaAnimacion();
    return animacion.IsPixelOpaco(rect.x + x, rect.y + y);
}

// The sequence advances here and not in Draw, and it stands still while the terminal is hidden.
void VentanaCaraSeleccionada::Update() {
    // Drawn every frame or once, the face stands on the same frame of its sequence.
    if (IsDibujable()) animacion.Avanza();
    VentanaTerminal::Update();
}

void VentanaCaraSeleccionada::ColocaAnimacion() const {
    // A 3D head is placed by a point at the middle of the width, 15 above the bottom edge; a flat
    // one by its top left corner. A 60 by 80 window at 100, 200 gives 130, 265 for the 3D head.
    if (animacion.Is3d()) {
        animacion.x = rect.x + rect.ancho / 2;
        animacion.y = rect.y + rect.alto - 15;
    } else {
        animacion.x = rect.x;
        animacion.y = rect.y;
    }
}

void VentanaCaraSeleccionada::Draw(GEAreaDibujo& area) {
    if (!IsDibujable()) return;
    ColocaAnimacion();
    animacion.DrawActual(area);
    V_Ventana::Draw(area);
}

// --- Gauges ---

int VentanaTriBarra::InitVentana(ControlTerminal* d, const NodoMsb* nodo) {
    // The pictures are found before Init is called, because the default size is that of the
    // NOMBRECHAPA picture.
    if (!nodo) return 1;
    const Terminal* t = TerminalDe(d);
    nodo->GetParIntTagEx("OFFSET", offsetX, offsetY, nullptr, 0, 0);
    // The result is not tested here: the check on the five pictures below decides whether the
    // control can be made.
    CargaLibreriaClave(t, nodo);
    chapa = GraficoClave(t, nodo, "NOMBRECHAPA");
    barras[OXIGENO] = GraficoClave(t, nodo, "NOMBREBARRAOXIGENO");
    barras[ESFUERZO] = GraficoClave(t, nodo, "NOMBREBARRAESFUERZO");
    barras[RESISTENCIA] = GraficoClave(t, nodo, "NOMBREBARRARESISTENCIA");
    cristalGrafico = GraficoTerminal(t, "CRISTAL");
    if (!chapa || !barras[0] || !barras[1] || !barras[2] || !cristalGrafico) return 1;
    return Init(d, nodo);
}

int32_t VentanaTriBarra::GetAnchoDefecto() const { return chapa ? chapa->ancho : 0; }

int32_t VentanaTriBarra::GetAltoDefecto() const { return chapa ? chapa->alto : 0; }

// Fills orden with the shown bars by rising position and returns how many there are; a bar later
// in the list is drawn over the earlier ones. Positions 2, 0, 1 with all three shown give the
// order 1, 2, 0. Two bars with the same position are both kept, in index order, and a position
// outside 0 to 2 leaves its bar out. The entries of orden past the returned count are not set.
int32_t VentanaTriBarra::GetOrdenDibujo(int32_t orden[3]) const {
    int32_t n = 0;
    if (!AlgunaMostrada()) return 0;
    for (int32_t pos = 0; pos < 3; ++pos)
        for (int32_t b = 0; b < 3; ++b)
            if (posiciones[b] == pos && mostradas[b] && barras[b]) orden[n++] = b;
    return n;
}

void VentanaTriBarra::Draw(GEAreaDibujo& area) {
    if (!IsDibujable()) return;
    const int32_t x = rect.x + offsetX, y = rect.y + offsetY;
    int32_t orden[3];
    const int32_t n = GetOrdenDibujo(orden);
    for (int32_t i = 0; i < n; ++i) DrawBarraTerminal(area, x, y, barras[orden[i]], porcentajes[orden[i]]);
    // Drawn last so that it covers the bars, and at 100 percent so that it shows whole. The
    // cristal field keeps it on screen when no bar is shown.
    if (cristal || AlgunaMostrada()) DrawBarraTerminal(area, x, y, cristalGrafico, 100);
    V_Ventana::Draw(area);
}

int VentanaBarra::InitVentana(ControlTerminal* d, const NodoMsb* nodo) {
    if (!nodo) return 1;
    const Terminal* t = TerminalDe(d);
    nodo->GetParIntTagEx("OFFSET", offsetX, offsetY, nullptr, 0, 0);
    CargaLibreriaClave(t, nodo);
    // This picture gives only the default size; Draw shows the bar alone.
    chapa = GraficoClave(t, nodo, "NOMBRECHAPA");
    barra = GraficoClave(t, nodo, "NOMBREBARRA");
    if (!chapa || !barra) return 1;
    return Init(d, nodo);
}

int32_t VentanaBarra::GetAnchoDefecto() const { return chapa ? chapa->ancho : 0; }

int32_t VentanaBarra::GetAltoDefecto() const { return chapa ? chapa->alto : 0; }

void VentanaBarra::Draw(GEAreaDibujo& area) {
    if (!IsDibujable()) return;
    DrawBarraTerminal(area, rect.x + offsetX, rect.y + offsetY, barra, porcentaje);
    V_Ventana::Draw(area);
}

// --- Face ---

int VentanaCara::InitVentana(ControlTerminal* d, const NodoMsb* nodo) {
    if (!nodo) return 1;
    // Update and Draw follow this copy and not the option, so they stay in step with what was
    // prepared here.
    caras3D = uint8_t(AnimacionCara::IsOpcionCaras3d());
    if (caras3D) {
        // The 3D face needs the rectangle before its animation starts, and it loads no flat
        // pictures.
        if (Init(d, nodo) != 0) return 1;
        nodo->GetParIntTagEx("DESPLAZAMIENTO", desplazamientoX, desplazamientoY, nullptr, 0, 0);
        animacion.Init(rect.x, rect.y);
        return 0;
    }
    const Terminal* t = TerminalDe(d);
    const InfoBoton* info = d ? d->GetInfoBoton() : nullptr;
    // Loaded before the portrait is set up, which receives picture names and the manager to find
    // them in.
    if (info) CargaLibreriaTerminal(t, info->libreria.c_str());
    char muerto[64], cabeza[64];
    nodo->GetCadenaTag("MUERTO", muerto, sizeof muerto, "");
    // A flat face must name its MUERTO picture. The other names may be empty: without frames the
    // portrait gets empty strings, and Update and Draw ask IsValida before using it.
    if (!muerto[0]) return 1;
    nodo->GetCadenaTag("ABI", cabeza, sizeof cabeza, "");
    const bool conFrames = info && !info->frames.empty();
    retrato.Init(conFrames ? info->frames[0][0].c_str() : "", conFrames ? info->frames[0][1].c_str() : "",
                 conFrames ? info->frames[0][2].c_str() : "", muerto, cabeza, t ? t->graficos : nullptr);
    return Init(d, nodo);
}

// Difficulty 0 gives 1 even when the state is not normal; 9 needs both conditions.
int32_t VentanaCara::GetAnimo() const { return !estadoNormal && GetEstadoPartida().dificultad != 0 ? 9 : 1; }

// The portrait keeps its own copy of the state. Update and Draw both refresh it, so a hover or a
// press that came after the last tick already shows in the next draw.
void VentanaCara::SincronizaRetrato() {
    retrato.vida = vida;
    retrato.estadoNormal = estadoNormal;
    retrato.SetSeleccionada(seleccionada != 0);
    retrato.encima = uint8_t((flags & RATON_ENCIMA) != 0);
    retrato.pulsada = uint8_t((flags & PULSADA) != 0);
}

void VentanaCara::Update() {
    // The face's look and its place in the sequence are the game's, kept in the save: they step
    // with the screen's ticks, drawn or not, and a draw shows where they stand.
    if (caras3D && IsDibujable() && g_SupraInterfaz && g_SupraInterfaz->secuencias3d) {
        const int32_t animo = GetAnimo();
        const int32_t clave = GetClaveSecuenciaCara(tipoPersonaje, animo);
        const int32_t secuencia = GetSecuenciaCara(tipoPersonaje, animo);
        // A negative key means there is no sequence to set the life level on or to ask for.
        if (clave >= 0) g_SupraInterfaz->secuencias3d->SetNivelVida(clave, variante);
        animacion.SetVelocidad(kVelocidadCara);
        animacion.Avanza();
        // The request is marked as interrupting only when the mood differs from that of the last
        // tick: from 1 to 9 it is, from 9 to 9 it is not.
        const bool interrumpe = uint8_t(animo) != ultimoAnimo;
        // The player drops a request equal to the last one queued.
        if (clave >= 0 && secuencia >= 0) animacion.Pide(clave, secuencia, 0, 0, uint8_t(interrumpe), 0);
        ultimoAnimo = uint8_t(animo);
    }
    // Unlike the 3D face, the flat portrait steps even while the terminal is hidden.
    if (!caras3D && retrato.IsValida()) {
        SincronizaRetrato();
        retrato.Avanza(false);
    }
    VentanaTerminal::Update();
}

// One path reads and writes, as grabar tells, so the order of the calls is the layout of the save.
// The last mood is kept with the animation; otherwise the first tick after loading could take an
// unchanged mood for a new one and interrupt the sequence.
int VentanaCara::SerializaEstado(int grabar, StreamGrabacion* s) {
    s->SerializaUint8(grabar, ultimoAnimo);
    if (s->HayError()) return 1;
    return animacion.SerializaEstado(grabar, s);
}

void VentanaCara::DrawBarraVida(GEAreaDibujo& area) {
    const Terminal* t = TerminalDe(dueno);
    GEBitmap* fondo = GraficoTerminal(t, "MINIFONDOBARRAVIDA");
    GEBitmap* barra = GraficoTerminal(t, "MINIBARRAVIDA");
    if (!fondo || !barra) return;
    AreaVentana a(*this, area);
    a.sub.DrawBitmap(a.x, a.y, fondo);
    // At zero life the empty background stays visible without a bar.
    if (vida <= 0) return;
    // The rows are counted on the window's height, not on the picture's: a height of 79 at 50
    // percent gives 39, so the clip starts 40 rows below the top. The bar itself is drawn 6 to the
    // right and 5 down from the window's corner.
    const int32_t h = rect.alto, c = FilasBarra(h, vida);
    GEAreaDibujo recorte;
    if (recorte.InitSubArea(area, {rect.x, rect.y + h - c, rect.ancho, c}) != 0) return;
    recorte.DrawBitmap(area.x + rect.x - recorte.x + 6, area.y + rect.y - recorte.y + 5, barra);
}

void VentanaCara::Draw(GEAreaDibujo& area) {
    if (!IsDibujable()) return;
    if (caras3D) {
        // Drawn first, so that the face lies over the bar.
        DrawBarraVida(area);
        // The head's point is 2 right of the middle and 21 above the bottom: a 54 by 79 window at
        // 10, 100 gives 39, 158.
        animacion.x = rect.x + rect.ancho / 2 + 2;
        animacion.y = rect.y + rect.alto - 21;
        animacion.DrawActual(area);
    } else if (retrato.IsValida()) {
        SincronizaRetrato();
        GEAreaDibujo sub;
        // Clipped to the window; the origin is then taken from the clip, as in DrawBarraTerminal.
        if (sub.InitSubArea(area, rect) == 0)
            retrato.Draw(sub, area.x + rect.x - sub.x, area.y + rect.y - sub.y, rect.ancho, rect.alto);
    }
    V_Ventana::Draw(area);
}

// --- Static picture ---

int VentanaStatic::InitVentana(ControlTerminal* d, const NodoMsb* nodo) {
    if (!nodo) return 1;
    const Terminal* t = TerminalDe(d);
    char libreria[64];
    nodo->GetCadenaTag("LIBRERIA", libreria, sizeof libreria, "");
    // Unlike the gauges, a static picture must name its own library, and that library must load.
    if (!libreria[0] || !CargaLibreriaTerminal(t, libreria)) return 1;
    imagen = GraficoClave(t, nodo, "BMP");
    if (!imagen) return 1;
    return Init(d, nodo);
}

int32_t VentanaStatic::GetAnchoDefecto() const { return imagen ? imagen->ancho : 0; }

int32_t VentanaStatic::GetAltoDefecto() const { return imagen ? imagen->alto : 0; }

bool VentanaStatic::IsPixelOpaco(int32_t x, int32_t y) const {
    // The bounds are tested before the pixel is read, because IsInside passes points on any side
    // of the window, and a SIZE in the node can make the window larger than the picture.
    return imagen && x >= 0 && y >= 0 && x < imagen->ancho && y < imagen->alto && !imagen->EsTransparente(x, y);
}

void VentanaStatic::Draw(GEAreaDibujo& area) {
    if (!IsDibujable()) return;
    AreaVentana a(*this, area);
    a.sub.DrawBitmap(a.x, a.y, imagen);
    V_Ventana::Draw(area);
}

// --- Button ---

int VentanaBoton::InitVentana(ControlTerminal* d, const NodoMsb* nodo) {
    return Init(d, nodo, d ? d->GetInfoBoton() : nullptr, multi != 0);
}

// Called again on a button in use, it starts from nothing: -1 shows no number and kSinAccion no
// letter. The pictures and the letter's place are read first, and the base Init runs last because
// the default size is measured on the frames.
int VentanaBoton::Init(ControlTerminal* d, const NodoMsb* nodo, const InfoBoton* info, bool esMulti) {
    const Terminal* t = TerminalDe(d);
    numero = -1;
    frames.clear();
    juegoActual = 0;
    accion = kSinAccion;
    letraDx = letraDy = 0;
    multi = uint8_t(esMulti);
    if (info) {
        CargaLibreriaTerminal(t, info->libreria.c_str());
        for (const auto& juego : info->frames) {
            // A picture that is not found stays null but keeps its place, so the set numbers agree
            // with those of the control's information.
            std::array<GEBitmap*, 4> f{};
            for (size_t k = 0; k < 4; ++k) f[k] = GraficoTerminal(t, juego[k].c_str());
            // The normal picture gets extra palette rows so that it can stand in for missing
            // pressed, hovered or disabled pictures. Pressed is the brightest at 1.4, hovered has
            // 1.2. The grey row is not filled here but by GetImagen when it is needed. A set whose
            // palette cannot be enlarged is still kept.
            if (GEBitmap* normal = f[NORMAL]; normal && normal->paleta && normal->paleta->SetNumFilas(4) == 0) {
                normal->paleta->filtro = nullptr;
                FilaBrillo(normal->paleta, 1.0f, FILA_NORMAL);
                FilaBrillo(normal->paleta, 1.4f, FILA_PULSADO);
                FilaBrillo(normal->paleta, 1.2f, FILA_ENCIMA);
            }
            frames.push_back(f);
        }
    }
    char tle[32];
    if (nodo) nodo->GetCadenaTag("TLE", tle, sizeof tle, "");
    // The node is tested first because tle is not filled without one.
    if (nodo && tle[0] && t)
        if (const NodoMsb* pos = t->GetPosLetra(tle)) {
            // The record is either the pair itself or a list whose first element is the pair; with
            // anything shorter the letter stays at offset 0, 0.
            const NodoMsb* lista = pos->GetNumElementos() >= 2 ? pos : pos->GetElemento(0);
            if (lista && lista->GetNumElementos() >= 2) {
                letraDx = lista->GetElemento(0)->GetInt();
                letraDy = lista->GetElemento(1)->GetInt();
            }
        }
    return VentanaTerminal::Init(d, nodo);
}

// The widest of the first three pictures over all sets, so the window fits whichever set is
// current: 30, 32 and 28 give 32. The height is taken apart from it and may come from another
// picture.
int32_t VentanaBoton::GetAnchoDefecto() const {
    int32_t w = 0;
    for (const auto& f : frames)
        for (size_t k = 0; k < 3; ++k)
            if (f[k]) w = std::max(w, f[k]->ancho);
    return w;
}

int32_t VentanaBoton::GetAltoDefecto() const {
    int32_t h = 0;
    for (const auto& f : frames)
        for (size_t k = 0; k < 3; ++k)
            if (f[k]) h = std::max(h, f[k]->alto);
    return h;
}

// The normal picture decides in each state, so the clickable shape does not change under the
// pointer on a hover or a press.
bool VentanaBoton::IsPixelOpaco(int32_t x, int32_t y) const {
    if (juegoActual < 0 || juegoActual >= int32_t(frames.size())) return false;
    GEBitmap* b = frames[size_t(juegoActual)][NORMAL];
    if (!b) return false;
    // The window's point on the picture, placed as Draw places it.
    x += b->puntoX - ((flags & PINTARCENTRADO) ? rect.ancho / 2 : 0);
    // In a centred window 40 high, with the hot spot at 16, window row 20 is picture row 20 + 16 -
    // 20 = 16.
    y += b->puntoY - ((flags & PINTARCENTRADO) ? rect.alto / 2 : 0);
    return x >= 0 && y >= 0 && x < b->ancho && y < b->alto && !b->EsTransparente(x, y);
}

// The size must match exactly, and the buffer must already hold a constructed Estado, since its
// frames are assigned. The copy shares the pictures through their pointers. Hover, press and the
// letter's place are not part of it.
bool VentanaBoton::GetEstado(void* buffer, int32_t tamano) const {
    if (!buffer || tamano != int32_t(sizeof(Estado))) return false;
    Estado* e = static_cast<Estado*>(buffer);
    e->frames = frames;
    e->juegoActual = juegoActual;
    e->numero = numero;
    e->numeroRojo = numeroRojo;
    e->gris = gris;
    e->marcado = marcado;
    e->accion = accion;
    e->idUltimo = idUltimo;
    return true;
}

void VentanaBoton::SetEstado(const void* buffer, int32_t tamano) {
    if (!buffer || tamano != int32_t(sizeof(Estado))) return;
    const Estado* e = static_cast<const Estado*>(buffer);
    frames = e->frames;
    // Taken without a range check; GetImagen and IsPixelOpaco test it against the frames before
    // use.
    juegoActual = e->juegoActual;
    numero = e->numero;
    numeroRojo = e->numeroRojo;
    SetGris(e->gris != 0);
    marcado = e->marcado;
    accion = e->accion;
    idUltimo = e->idUltimo;
}

// The first state that applies wins: grey, checked in a backpack list, pressed or checked,
// hovered, normal. A picture made for the state is drawn with the normal row; if there is none,
// the normal picture is returned with the state's row in fila. Both results must therefore be used
// together. The picture may be null, which Draw tests.
GEBitmap* VentanaBoton::GetImagen(int32_t& fila) {
    fila = FILA_NORMAL;
    // This changes juegoActual itself, so IsPixelOpaco uses the second set from then on as well.
    if (dueno && (dueno->idElemento == kIdScrollIzquierda || dueno->idElemento == kIdScrollDerecha) &&
        AnimacionCara::IsOpcionCaras3d() && frames.size() > 1)
        juegoActual = 1;
    if (juegoActual < 0 || juegoActual >= int32_t(frames.size())) return nullptr;
    const auto& f = frames[size_t(juegoActual)];
    GEBitmap* normal = f[NORMAL];
    const bool grupoMochilaMulti = multi && dueno && dueno->grupo == kGrupoMochila;
    if (gris) {
        if (f[DESACTIVADO]) return f[DESACTIVADO];
        if (normal && normal->paleta) GEPaleta::AddFilaGris(normal->paleta, FILA_GRIS);
        fila = FILA_GRIS;
        return normal;
    }
    // The main button of a backpack list shows its checked look as the hovered frame.
    if (marcado && grupoMochilaMulti) {
        if (f[ENCIMA]) return f[ENCIMA];
        fila = FILA_ENCIMA;
        return normal;
    }
    // A checked main button of a backpack list has already returned above, so holding it down does
    // not change its look.
    if ((flags & PULSADA) || marcado) {
        if (f[PULSADO]) return f[PULSADO];
        fila = FILA_PULSADO;
        return normal;
    }
    if (flags & RATON_ENCIMA) {
        if (f[ENCIMA]) return f[ENCIMA];
        fila = FILA_ENCIMA;
        return normal;
    }
    return normal;
}

// Chooses the background by the owner's group and tells through mueveLetra whether the letter
// follows the press. Both are independent: the global group has no background here, yet its letter
// moves when pressed or checked. A grey backpack button shows neither the pressed nor the hovered
// background.
GEBitmap* VentanaBoton::GetFondo(int32_t& fila, bool& mueveLetra) const {
    fila = 0;
    mueveLetra = false;
    const Terminal* t = TerminalDe(dueno);
    const int32_t grupo = dueno ? dueno->grupo : 0;
    const char* nombre = nullptr;
    if (grupo == kGrupoMochila && multi) {
        mueveLetra = (flags & PULSADA) && !gris;
        nombre = mueveLetra ? "BotonPrincipalPresionado" : "BotonPrincipalNormal";
    } else if (grupo == kGrupoMochila) {
        nombre = (flags & RATON_ENCIMA) && !gris ? "BotonMultiIluminado" : "BotonMultiDisponible";
    } else if (grupo == kGrupoActivadores) {
        nombre = "BotonActivadorNormal";
    } else if (grupo == kGrupoGlobal) {
        mueveLetra = (flags & PULSADA) || marcado;
    }
    GEBitmap* b = nombre && t && t->fondoItems ? t->fondoItems->GetBitmap(nombre) : nullptr;
    if (b && gris && b->paleta) {
        // The grey row is added only when a grey button needs it; otherwise row 0 is drawn.
        GEPaleta::AddFilaGris(b->paleta, 1);
        fila = 1;
    }
    return b;
}

void VentanaBoton::DrawNumero(GEAreaDibujo& area, int32_t x, int32_t y) const {
    ServiciosPantalla* s = GetServiciosPantalla();
    const GEFuente* f8 = s ? s->GetFuentePequena() : nullptr;
    const GEFuente* f6 = FuenteMinima();
    if (!f8) return;
    char texto[16];
    std::snprintf(texto, sizeof texto, "%d", numero);
    const int32_t ancho = f6 ? f6->GetAnchoTexto(texto) : f8->GetAnchoTexto(texto);
    const uint16_t color = numeroRojo ? area.GetColor(255, 0, 0) : area.GetColor(0, 0, 0);
    // The text ends near the right edge: a width of 40 and a text 12 wide start it at x + 26 for a
    // multi button and x + 25 for the others.
    if (multi)
        area.DrawTexto(*f8, x + rect.ancho - ancho - 2, y + rect.alto - 6, color, texto, DIBUJO_NORMAL);
    else
        area.DrawTexto(*f8, x + rect.ancho - ancho - 3, y + rect.alto - 5, color, texto, DIBUJO_NORMAL);
}

void VentanaBoton::DrawLetra(GEAreaDibujo& area, int32_t x, int32_t y, bool mueve) const {
    const GEFuente* f = FuenteMinima();
    ServiciosPantalla* s = GetServiciosPantalla();
    MapeadorInput* m = s ? s->GetMapeador() : nullptr;
    if (!f || !m) return;
    // Room for one character and its terminator; it starts empty, so an action without text draws
    // nothing.
    char letra[2] = {};
    m->GetTextoAccion(accion, letra, int(sizeof letra), false);
    if (!letra[0]) return;
    int32_t lx = x + letraDx, ly = y + letraDy;
    const int32_t grupo = dueno ? dueno->grupo : 0;
    // The letter shifts with the pressed look, by 1, 2 in the backpack group and by 2, 2 in the
    // global one.
    if (mueve && grupo == kGrupoMochila) lx += 1, ly += 2;
    if (mueve && grupo == kGrupoGlobal) lx += 2, ly += 2;
    const uint16_t color = gris ? area.GetColor(127, 127, 127) : area.GetColor(255, 255, 255);
    area.DrawTexto(*f, lx, ly, color, letra, DIBUJO_NORMAL);
}

// From back to front: background, picture, number, letter, children. Background and picture are
// placed separately by their own hot spots, so their sizes may differ. The shift from GetFondo
// reaches the letter even when there is no background to draw.
void VentanaBoton::Draw(GEAreaDibujo& area) {
    if (!IsDibujable()) return;
    int32_t fila = 0;
    GEBitmap* imagen = GetImagen(fila);
    int32_t filaFondo = 0;
    bool mueve = false;
    GEBitmap* fondo = GetFondo(filaFondo, mueve);
    AreaVentana a(*this, area);
    // Drawn through the picture's hot spot at the window's origin, or at its centre.
    auto Coloca = [&](GEBitmap* b, int32_t& x, int32_t& y) {
        x = a.x;
        y = a.y;
        if ((flags & PINTARCENTRADO) && b) {
            x += rect.ancho / 2;
            y += rect.alto / 2;
        }
    };
    int32_t x = 0, y = 0;
    if (fondo) {
        Coloca(fondo, x, y);
        a.sub.DrawBitmap(x, y, fondo, filaFondo);
    }
    if (imagen) {
        Coloca(imagen, x, y);
        a.sub.DrawBitmap(x, y, imagen, fila);
    }
    // Both -1, set by Init, and 0 leave the number out.
    if (numero > 0) DrawNumero(a.sub, a.x, a.y);
    if (accion != kSinAccion) DrawLetra(a.sub, a.x, a.y, mueve);
    V_Ventana::Draw(area);
}

// --- Key texts ---

namespace {

int32_t IdControl(const ControlTerminal* d) { return d ? d->idElemento : 0; }

} // namespace

char* VentanaContador::GetClave(char* buffer, int32_t tamano) const {
    return TextoClave(IdControl(dueno), buffer, tamano);
}

char* VentanaTriBarra::GetClave(char* buffer, int32_t tamano) const { return TextoClave(idUltimo, buffer, tamano); }

char* VentanaBarra::GetClave(char* buffer, int32_t tamano) const { return TextoClave(idUltimo, buffer, tamano); }

char* VentanaStatic::GetClave(char* buffer, int32_t tamano) const {
    return TextoClave(IdControl(dueno), buffer, tamano);
}

char* VentanaBoton::GetClave(char* buffer, int32_t tamano) const {
    // The last id wins; 0 means there is none yet, and the control's own id is used instead.
    return TextoClave(idUltimo ? idUltimo : IdControl(dueno), buffer, tamano);
}
