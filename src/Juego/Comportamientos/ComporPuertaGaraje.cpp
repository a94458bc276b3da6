// The garage door: reading, the shutter's travel, the transfers it switches at half travel, the
// composition of its images and the saved block.
#include "Juego/Comportamientos/ComporPuertaGaraje.h"

#include "EngineGrafico/GEBitmapRLE16.h"
#include "EngineGrafico/GEEscena.h"
#include "EngineGrafico/GEObjeto3D.h"
#include "EngineGrafico/GEObjetoEfecto.h"
#include "EngineGrafico/ServiciosEscena.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Caminos/GestorAutoTransfers.h"
#include "Juego/Comportamientos/MensajesCompor.h"
#include "Juego/Efectos/ObjetoEfectoEscena.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Mision/GestorActivaciones.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"
#include "LibreriaGrafica/GEBitmap.h"
#include "LibreriaGrafica/GELibreriaGrafica.h"
#include "LibreriaGrafica/GEPaleta.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

namespace {

// Runs a garage door as a row offset that moves by one each tick between two limits. Init reads
// images, limits, volume and floor polygons, and PostInit must follow to filter the polygons and
// make the first picture. Mensaje only sets the direction; Update then moves Desplazamiento, flips
// Levantada around a threshold, has AplicaTransfers rewrite the polygon flags, and ends in
// Recompone. That feeds ComponeGaraje, which packs the shifted source into run-coded rows, and
// publishes the results in huecos, the array the scene effect reads. Serializa stores the state
// without drawings, and PostCargaPartida rebuilds them.
constexpr int32_t kUno = 65536;

// The highest polygon at most 0.1 above each point of the list in the named scenario.
void LeePoligonosGaraje(const NodoMsb* p, const char* lista, const char* escena, std::vector<PoligonoSuelo*>& out) {
    const NodoMsb* l = p->FindTag(lista);
    if (!l || !g_Mundo) return;
    char nombre[64] = {};
    p->GetCadenaTag(escena, nombre, sizeof nombre, "");
    const int32_t e = g_Mundo->FindIndiceEscenario(nombre);
    const Sector* s = e >= 0 ? g_Mundo->GetSector(uint32_t(e)) : nullptr;
    const int32_t n = l->GetNumElementos();
    // Both lists add to the same vector, so the kMaxSectores limit holds for their sum; Serializa
    // refuses a larger count when loading.
    for (int32_t i = 0; s && i < n && int32_t(out.size()) < ComporPuertaGaraje::kMaxSectores; i++) {
        const NodoMsb* v = l->GetElemento(i);
        if (!v || v->GetNumElementos() != 3) continue;
        float x = 0, y = 0, z = 0;
        v->GetVector3(x, y, z);
        if (PoligonoSuelo* pol = s->FindPoligonoZ(x, y, z)) out.push_back(pol);
    }
}

// (fin - ini) x 65536 / (filaFin - filaIni), 0 when the rows are equal; clamped to 32 bits.
int32_t PasoFila(int32_t ini, int32_t fin, int32_t filaIni, int32_t filaFin) {
    // Going from column 10 to 30 between rows 0 and 40 gives 20 x 65536 / 40 = 32768, half a
    // column per row. Swapping the two ends changes both signs and gives the same step.
    const int64_t d = int64_t(filaFin) - filaIni;
    if (d == 0) return 0;
    const int64_t p = (int64_t(fin) - ini) * kUno / d;
    return int32_t(std::clamp<int64_t>(p, INT32_MIN, INT32_MAX));
}

int32_t Fijo(int32_t v) { return int32_t(std::clamp<int64_t>(int64_t(v) * kUno, INT32_MIN, INT32_MAX)); }

bool FloatsGaraje(int grabar, StreamGrabacion* s, float* v, int32_t n) {
    for (int32_t i = 0; i < n; i++) s->SerializaFloat(grabar, v[i]);
    if (s->HayError()) return false;
    for (int32_t i = 0; !grabar && i < n; i++)
        if (!std::isfinite(v[i])) return s->MarcaError("garage door float not finite"), false;
    return true;
}

} // namespace

int64_t BytesComposicionGaraje(int32_t ancho, int32_t alto) {
    if (ancho < 0 || alto < 0) return -1;
    const int64_t t = 6 * int64_t(ancho) * int64_t(alto);
    // The 4 bytes a row count only towards the limit; the returned size is the pixel runs alone. A
    // 10 x 4 image gives 240 and is tested as 256.
    return t + 4 * int64_t(alto) > INT32_MAX ? -1 : t;
}

int ComponeGaraje(GEBitmap& fuente, const uint16_t* colores, int32_t desp, const CorteGaraje& corte,
                  GEBitmapRLE16& destino, std::vector<uint8_t>& fila) {
    const int32_t w = fuente.ancho, h = fuente.alto;
    if (destino.ancho != w || destino.alto != h || !destino.bloque ||
        int64_t(destino.tamano) < BytesComposicionGaraje(w, h))
        return 1;
    fila.assign(size_t(w), 0);
    const int64_t limite = int64_t(w) * kUno;
    // The clip and split run in 64 bits: their steps may take them far past the image.
    int64_t clipX = corte.clipX, aliasX = corte.aliasX;
    // All zero: no clip.
    bool clipValido = (corte.clipX != 0 || corte.pasoClip != 0) && clipX >= 0 && clipX < limite;
    // No all-zero test is needed here: with column 0 and step 0 no pixel lies left of the split,
    // so the visible ones all come out solid.
    bool aliasValido = aliasX >= 0 && aliasX < limite;
    bool hayAlias = false;
    int64_t a = 0;
    uint8_t* datos = destino.datos;
    uint32_t pos = 0;
    for (int32_t i = 0; i < h; i++) {
        // Row i shows source row desp + i, so a larger displacement moves the picture up. With 100
        // rows and desp 30, row 0 shows source row 30 and rows 70 to 99 are clear.
        const int64_t origen = int64_t(desp) + i;
        if (origen >= 0 && origen < h && fuente.tipo == GEBitmap::TIPO_PLANO8)
            std::memcpy(fila.data(), fuente.GetDatosFila(int32_t(origen)), size_t(w));
        else if (origen >= 0 && origen < h)
            fuente.LeeFila(fila.data(), int32_t(origen), 0, w);
        else
            std::fill(fila.begin(), fila.end(), uint8_t(0));
        // A step of zero or more clears from the edge rightwards, a negative one clears to its
        // left. With clipX at column 10 and half a column less per row, row 0 loses columns 0 to 9
        // and row 1, at 9.5, loses 0 to 8.
        if (clipValido) {
            const int32_t n = int32_t(std::clamp<int64_t>(clipX >> 16, 0, w));
            if (corte.pasoClip >= 0)
                std::fill(fila.begin() + n, fila.end(), uint8_t(0));
            else
                std::fill(fila.begin(), fila.begin() + n, uint8_t(0));
            clipX += corte.pasoClip;
            // Once the edge leaves the image the clip ends for good, and the rows below are drawn
            // whole.
            clipValido = clipX >= 0 && clipX < limite;
        }
        if (i >= corte.filaAlias && aliasValido) {
            // hayAlias stays set and a keeps its last column after the edge leaves the image, so
            // the rows below go on being split there. Before filaAlias each visible pixel is
            // solid.
            a = aliasX >> 16;
            hayAlias = true;
            aliasX += corte.pasoAlias;
            aliasValido = aliasX >= 0 && aliasX < limite;
        }
        // Class 1 (edge runs) or 2 (solid runs) of a visible pixel.
        auto Clase = [&](int32_t j) { return hayAlias && (corte.pasoAlias >= 0 ? j < a : j >= a) ? 1 : 2; };
        destino.SetOffsetFila(i, pos);
        int32_t j = 0;
        // Runs come in a fixed cycle of clear, edge, solid, edge, and only the count is stored, so
        // an empty run must still write its 0. The row clear, clear, solid, solid, clear becomes
        // counts 2, 0, 2 with two colours, 0, 1. A clear stretch of 300 becomes 255, 0, 0, 0, 45.
        for (int ciclo = 0; j < w; ciclo = (ciclo + 1) & 3) {
            const uint32_t inicio = pos++;
            int32_t c = 0;
            // Index 0 is the clear pixel, whatever colour the palette gives it.
            if (ciclo == 0) {
                while (j < w && c < 255 && fila[size_t(j)] == 0) j++, c++;
            } else {
                const int clase = ciclo == 2 ? 2 : 1;
                while (j < w && c < 255 && fila[size_t(j)] != 0 && Clase(j) == clase) {
                    const uint16_t v = colores[fila[size_t(j)]];
                    // Copied as bytes because a colour may start at an odd offset.
                    std::memcpy(datos + pos, &v, 2);
                    pos += 2, j++, c++;
                }
            }
            datos[inicio] = uint8_t(c);
        }
    }
    return 0;
}

ComporPuertaGaraje::ComporPuertaGaraje() = default;

// The scene effect points at this object's huecos, so the scene object must go before the members
// do.
ComporPuertaGaraje::~ComporPuertaGaraje() {
    LiberaDibujo();
    DestroyBase();
}

void ComporPuertaGaraje::ResetCampos() {
    LiberaDibujo();
    datos = DatosEspecificos{};
    EstadoGaraje = ARRIBA;
    for (BitmapGaraje& b : bitmaps) {
        b.enUso = 0;
        std::memset(b.nombre, 0, sizeof b.nombre);
        b.vista = -1;
        b.ultimoDesp = -1;
        b.corte = CorteGaraje{};
    }
    std::memset(GRL, 0, sizeof GRL);
    IndiceEscenario = -1;
    Angulo = 0;
    std::memset(VOL_POSINI, 0, sizeof VOL_POSINI);
    std::memset(VOL_POSEND, 0, sizeof VOL_POSEND);
    LongitudVolumen = 0;
    VOL_GROSOR = 5;
    VOL_ALTURA = 0;
    Desplazamiento = DESP_MIN_Y = DESP_MAX_Y = 0;
    Levantada = 0;
    PoligonosTransfer.clear();
}

// The scene object goes first, since its effect reads huecos, and huecos points at the composed
// images freed further down. escenarioObjeto tells which scene holds the object. Source images
// come from the library and are only forgotten.
void ComporPuertaGaraje::LiberaDibujo() {
    // The effect is the object's part: it goes with it.
    if (objeto)
        if (GEEscena* e = GetEscenaEscenario(escenarioObjeto)) e->QuitaObjeto(objeto);
    objeto = nullptr;
    efecto = nullptr;
    escenarioObjeto = -1;
    for (BitmapGaraje& b : bitmaps) {
        b.fuente = nullptr;
        b.compuesta.reset();
    }
    for (GEBitmap*& h : huecos) h = nullptr;
}

void ComporPuertaGaraje::Libera() {
    LiberaDibujo();
    PoligonosTransfer.clear();
    Compor::Libera();
}

// A null block gives 0 and a door with default fields, once the base accepts it. An unknown
// scenario or a failed CreaDibujo releases the door and returns 1 before any polygon is read.
int ComporPuertaGaraje::Init(NodoMsb* p) {
    Libera();
    ResetCampos();
    if (int r = Compor::Init(p)) return r;
    if (!p) return 0;
    p->GetCadenaTag("GRL", GRL, sizeof GRL, "");
    for (int32_t k = 0; k < kNumBitmaps; k++) {
        BitmapGaraje& b = bitmaps[k];
        // Clave writes into this one buffer, so a key is good only until the next call. For k = 1,
        // BITMAP%d becomes BITMAP1.
        char clave[24];
        auto Clave = [&](const char* f) {
            std::snprintf(clave, sizeof clave, f, int(k));
            return clave;
        };
        p->GetCadenaTag(Clave("BITMAP%d"), b.nombre, sizeof b.nombre, "");
        b.vista = p->GetIntTag(Clave("VISTABITMAP%d"), -1);
        if (!b.nombre[0] || b.vista < 0) continue;
        b.enUso = 1;
        const int32_t xci = p->GetIntTag(Clave("XCLIPINI%d"), 0), xce = p->GetIntTag(Clave("XCLIPEND%d"), 0);
        const int32_t yci = p->GetIntTag(Clave("YCLIPINI%d"), 0), yce = p->GetIntTag(Clave("YCLIPEND%d"), 0);
        const int32_t xai = p->GetIntTag(Clave("XALIASINI%d"), 0), xae = p->GetIntTag(Clave("XALIASEND%d"), 0);
        const int32_t yai = p->GetIntTag(Clave("YALIASINI%d"), 0), yae = p->GetIntTag(Clave("YALIASEND%d"), 0);
        b.corte.clipX = Fijo(xci);
        b.corte.pasoClip = PasoFila(xci, xce, yci, yce);
        b.corte.aliasX = Fijo(xai);
        b.corte.filaAlias = yai;
        b.corte.pasoAlias = PasoFila(xai, xae, yai, yae);
    }
    DESP_MIN_Y = p->GetIntTag("DESP_MIN_Y", 0);
    DESP_MAX_Y = p->GetIntTag("DESP_MAX_Y", 0);
    // A travel upside down would never reach its end.
    if (DESP_MAX_Y < DESP_MIN_Y) std::swap(DESP_MIN_Y, DESP_MAX_Y);
    char escena[64] = {};
    if (const NodoMsb* pos = p->FindTag("POS")) pos->GetCadenaTag("ESC", escena, sizeof escena, "");
    IndiceEscenario = g_Mundo ? g_Mundo->FindIndiceEscenario(escena) : -1;
    p->GetVector3Tag("VOL_POSINI", VOL_POSINI[0], VOL_POSINI[1], VOL_POSINI[2], 0, 0, 0);
    p->GetVector3Tag("VOL_POSEND", VOL_POSEND[0], VOL_POSEND[1], VOL_POSEND[2], 0, 0, 0);
    VOL_ALTURA = p->GetFloatTag("VOL_ALTURA", 0);
    VOL_GROSOR = p->GetFloatTag("VOL_GROSOR", 5);
    const float dx = VOL_POSEND[0] - VOL_POSINI[0], dy = VOL_POSEND[1] - VOL_POSINI[1];
    LongitudVolumen = std::sqrt(dx * dx + dy * dy);
    // A full turn is 2^32, so negative angles wrap when cast. A quarter turn is taken off because
    // the volume built in CreaObjetoEscena runs its length along its own y axis: a door lying
    // along +y has a direction of 90 degrees and an Angulo of about 0.
    Angulo = uint32_t(int64_t(std::atan2(double(dy), double(dx)) * kRadianesABinario)) - 0x40000000u;
    if (IndiceEscenario < 0 || CreaDibujo()) {
        Libera();
        return 1;
    }
    LeePoligonosGaraje(p, "SECTORES_AUTOTRANSFER0", "ESCENARIO0", PoligonosTransfer);
    LeePoligonosGaraje(p, "SECTORES_AUTOTRANSFER1", "ESCENARIO1", PoligonosTransfer);
    if (p->GetBoolTag("EMPIEZA_BAJADA", false)) {
        EstadoGaraje = ABAJO;
        Desplazamiento = DESP_MIN_Y;
        Levantada = 0;
    } else {
        EstadoGaraje = ARRIBA;
        Desplazamiento = DESP_MAX_Y;
        Levantada = 1;
    }
    return 0;
}

int ComporPuertaGaraje::CreaDibujo() {
    LiberaDibujo();
    // A world run without drawing has no library services: the door works without images.
    if (!GetServiciosEscena()) return 0;
    GELibreriaGrafica* lib = GetLibreriaEscena(GRL);
    if (!lib) return 1;
    for (BitmapGaraje& b : bitmaps) {
        if (!b.enUso) continue;
        b.fuente = lib->GetBitmap(b.nombre);
        // ComponeGaraje takes each pixel as a one-byte palette index, so other depths are refused.
        if (!b.fuente || b.fuente->GetBytesPixel() != 1) return 1;
        const int64_t bytes = BytesComposicionGaraje(b.fuente->ancho, b.fuente->alto);
        b.compuesta = std::make_unique<GEBitmapRLE16>();
        if (bytes < 0 || b.compuesta->Crea(b.fuente->ancho, b.fuente->alto, int32_t(bytes))) return 1;
        b.compuesta->puntoX = b.fuente->puntoX;
        b.compuesta->puntoY = b.fuente->puntoY;
        b.ultimoDesp = -1;
    }
    return 0;
}

// Does nothing once the object exists, so Recompone can ask on each tick until the scenario has a
// scene. If the effect cannot be made, the object is taken out again and objeto stays null for
// another try.
void ComporPuertaGaraje::CreaObjetoEscena() {
    if (objeto) return;
    GEEscena* escena = GetEscenaEscenario(IndiceEscenario);
    GEObjeto3D* o = escena ? escena->CreaObjeto(0) : nullptr;
    if (!o) return;
    auto* e = o->SetNumObjetos(1) ? nullptr : new (std::nothrow) GEObjetoEfecto();
    if (!e || e->Init()) {
        delete e;
        escena->QuitaObjeto(o);
        return;
    }
    // The effect gets the address of the door's array, so later changes to huecos reach it without
    // another call.
    e->imagenesHueco = huecos;
    e->numImagenesHueco = kNumHuecos;
    o->SetObjeto(e, 0);
    o->posicion = o->posicionVolumen = Vec3{VOL_POSINI[0], VOL_POSINI[1], VOL_POSINI[2]};
    o->angulo = Angulo;
    if (o->volumen.SetPoligono(4, nullptr) == 0) {
        const float esquinas[4][2] = {{0, 0}, {VOL_GROSOR, 0}, {VOL_GROSOR, LongitudVolumen}, {0, LongitudVolumen}};
        for (int i = 0; i < 4; i++) o->volumen.vertices[i] = Vec2{esquinas[i][0], esquinas[i][1]};
        o->volumen.SetAltura(VOL_ALTURA);
    }
    objeto = o;
    efecto = e;
    escenarioObjeto = IndiceEscenario;
}

int ComporPuertaGaraje::SetBicho(Bicho* dueno) { return Compor::SetBicho(dueno); }

// The owner stays set: the door keeps working on its owner's data.
void ComporPuertaGaraje::QuitaBicho() {}

// Polygons without a known transfer are dropped here, and all of them when there is no manager.
// The filter also looks at the polygons' flags, so it must come before AplicaTransfers, which may
// take those flags off.
void ComporPuertaGaraje::PostInit() {
    if (bicho) {
        bicho->tipo = kTipo;
        bicho->datosTipo = &datos;
    }
    const GestorAutoTransfers* g =
        g_Mundo && g_Mundo->gestoresMapa ? g_Mundo->gestoresMapa->autoTransfers.get() : nullptr;
    const uint32_t marcas = GestorAutoTransfers::kFlagPoligono | GestorAutoTransfers::kFlagPoligonoVehiculos;
    std::erase_if(PoligonosTransfer,
                  [&](const PoligonoSuelo* p) { return !p || !g || !g->FindAutoTransfer(p) || !(p->flags & marcas); });
    AplicaTransfers();
    Recompone();
}

// The bits to set come from the transfer and not from the polygon, because lowering removes both
// and the polygon forgets which it had. A transfer with only kPeatones gets back only
// kFlagPoligono.
void ComporPuertaGaraje::AplicaTransfers() {
    const GestorAutoTransfers* g =
        g_Mundo && g_Mundo->gestoresMapa ? g_Mundo->gestoresMapa->autoTransfers.get() : nullptr;
    if (!g) return;
    for (PoligonoSuelo* p : PoligonosTransfer) {
        const AutoTransfer* t = g->FindAutoTransfer(p);
        if (!t) continue;
        const uint32_t bits =
            ((t->flags & AutoTransfer::kPeatones) ? GestorAutoTransfers::kFlagPoligono : 0u) |
            ((t->flags & AutoTransfer::kVehiculos) ? GestorAutoTransfers::kFlagPoligonoVehiculos : 0u);
        if (Levantada)
            PonFlagsPoligono(p, bits);
        else
            QuitaFlagsPoligono(p, GestorAutoTransfers::kFlagPoligono | GestorAutoTransfers::kFlagPoligonoVehiculos);
    }
}

void ComporPuertaGaraje::Update() {
    if (EstadoGaraje == SUBIENDO) {
        if (Desplazamiento < DESP_MAX_Y) Desplazamiento++;
        if (Desplazamiento >= DESP_MAX_Y) EstadoGaraje = ARRIBA;
    } else if (EstadoGaraje == BAJANDO) {
        if (Desplazamiento > DESP_MIN_Y) Desplazamiento--;
        if (Desplazamiento <= DESP_MIN_Y) EstadoGaraje = ABAJO;
    }
    const int32_t mitad = int32_t((int64_t(DESP_MAX_Y) - DESP_MIN_Y) >> 1);
    // Both tests are strict, so a door exactly on mitad keeps its last setting, and
    // AplicaTransfers runs only on a change. For limits 0 and 100, mitad is 50: transfers come on
    // at 51 when rising and go off at 49 when lowering.
    if (Desplazamiento < mitad && Levantada) {
        Levantada = 0;
        AplicaTransfers();
    } else if (Desplazamiento > mitad && !Levantada) {
        Levantada = 1;
        AplicaTransfers();
    }
    Recompone();
}

void ComporPuertaGaraje::Recompone() {
    // Made once the scenario has its scene, which it may lack when the door is read.
    bool dibuja = false;
    for (const BitmapGaraje& b : bitmaps) dibuja = dibuja || (b.enUso && b.compuesta);
    if (dibuja) CreaObjetoEscena();
    for (BitmapGaraje& b : bitmaps) {
        if (!b.enUso || !b.fuente || !b.compuesta) continue;
        if (b.ultimoDesp != Desplazamiento) {
            uint16_t colores[256] = {};
            if (GEPaleta* pal = b.fuente->paleta)
                if (const uint16_t* f = pal->GetFila(0))
                    std::memcpy(colores, f, size_t(std::clamp(pal->numColores, 0, 256)) * 2);
            // On failure ultimoDesp keeps its old value, so the next tick tries again.
            if (ComponeGaraje(*b.fuente, colores, Desplazamiento, b.corte, *b.compuesta, filaTrabajo)) continue;
            b.ultimoDesp = Desplazamiento;
        }
        if (b.vista >= 0 && b.vista < kNumHuecos) huecos[b.vista] = b.compuesta.get();
    }
}

// Only the direction changes here, so a message in mid travel turns the door round from where it
// stands. A nonzero parametro is the address of a byte that receives 1 when the door takes the
// message.
void ComporPuertaGaraje::Mensaje(int32_t evento, intptr_t parametro) {
    if (evento != MSG_APAGAR && evento != MSG_ENCENDER) return;
    EstadoGaraje = evento == MSG_ENCENDER ? SUBIENDO : BAJANDO;
    if (parametro) *reinterpret_cast<uint8_t*>(parametro) = 1;
}

// Images are not saved: they are loaded again by name. If that fails the door goes on without
// them, and its transfers still follow Levantada.
void ComporPuertaGaraje::PostCargaPartida() {
    if (CreaDibujo()) LiberaDibujo();
    for (BitmapGaraje& b : bitmaps) b.ultimoDesp = -1;
    Recompone();
    AplicaTransfers();
}

bool ComporPuertaGaraje::SerializaBitmap(int g, StreamGrabacion* s, BitmapGaraje& b) {
    uint8_t hueco[3] = {};
    s->SerializaUint8(g, b.enUso);
    s->Serializa(g, hueco, 3);
    s->Serializa(g, b.nombre, kLargoNombre);
    s->SerializaInt32(g, b.vista);
    // The displacement read back is discarded: the composed image is not in the save and must be
    // made again.
    int32_t ultimo = g ? b.ultimoDesp : -1;
    s->SerializaInt32(g, ultimo);
    s->SerializaInt32(g, b.corte.clipX);
    s->SerializaInt32(g, b.corte.pasoClip);
    s->SerializaInt32(g, b.corte.aliasX);
    s->SerializaInt32(g, b.corte.filaAlias);
    s->SerializaInt32(g, b.corte.pasoAlias);
    if (s->HayError()) return false;
    if (!g) {
        b.nombre[kLargoNombre - 1] = 0;
        b.ultimoDesp = -1;
        if (b.enUso > 1) return s->MarcaError("garage door bitmap word out of range"), false;
    }
    return true;
}

bool ComporPuertaGaraje::SerializaBloque(int g, StreamGrabacion* s) {
    s->Serializa(g, GRL, kLargoNombre);
    s->SerializaInt32(g, IndiceEscenario);
    s->SerializaUint32(g, Angulo);
    if (s->HayError() || !FloatsGaraje(g, s, VOL_POSINI, 3) || !FloatsGaraje(g, s, VOL_POSEND, 3) ||
        !FloatsGaraje(g, s, &LongitudVolumen, 1) || !FloatsGaraje(g, s, &VOL_GROSOR, 1) ||
        !FloatsGaraje(g, s, &VOL_ALTURA, 1))
        return false;
    s->SerializaInt32(g, Desplazamiento);
    s->SerializaInt32(g, DESP_MIN_Y);
    s->SerializaInt32(g, DESP_MAX_Y);
    s->SerializaUint8(g, Levantada);
    if (s->HayError()) return false;
    if (!g) {
        GRL[kLargoNombre - 1] = 0;
        Levantada = Levantada != 0;
        // The index is only kept; -1 is a door never read.
        if (IndiceEscenario < -1) return s->MarcaError("garage door scenario out of range"), false;
        // Update relies on the displacement lying between ordered limits, as Init leaves it.
        if (DESP_MIN_Y > DESP_MAX_Y || Desplazamiento < DESP_MIN_Y || Desplazamiento > DESP_MAX_Y)
            return s->MarcaError("garage door displacement out of range"), false;
    }
    return true;
}

// A load frees the old door first and then fills the fields only; PostCargaPartida must follow to
// make the images and set the polygon flags.
int ComporPuertaGaraje::Serializa(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (!grabar) {
        Libera();
        ResetCampos();
        bicho = nullptr;
    }
    if (Compor::Serializa(grabar, s)) return 1;
    if (!activo) return 0;
    auto Falla = [&] {
        Libera();
        ResetCampos();
        return 1;
    };
    s->SerializaInt32(grabar, EstadoGaraje);
    if (s->HayError()) return Falla();
    if (!grabar && (EstadoGaraje < ARRIBA || EstadoGaraje > BAJANDO))
        return s->MarcaError("garage door state out of range"), Falla();
    for (BitmapGaraje& b : bitmaps)
        if (!SerializaBitmap(grabar, s, b)) return Falla();
    if (!SerializaBloque(grabar, s)) return Falla();
    int32_t n = int32_t(PoligonosTransfer.size());
    s->SerializaInt32(grabar, n);
    if (s->HayError()) return Falla();
    // Each polygon reference takes 8 bytes.
    if (!grabar && (n < 0 || n > kMaxSectores || int64_t(n) * 8 > s->GetRestante()))
        return s->MarcaError("garage door polygon count out of range"), Falla();
    // The count is checked against what is left in the stream before this allocates. The null
    // entries hold the places until the loop reads each reference.
    if (!grabar) PoligonosTransfer.assign(size_t(n), nullptr);
    for (PoligonoSuelo*& p : PoligonosTransfer)
        if (SerializaRefSector(grabar, p, s)) return Falla();
    return 0;
}
