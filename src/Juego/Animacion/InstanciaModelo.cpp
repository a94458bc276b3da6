// Model instances: the look properties kept beside the controller, the overlay and the saved state.
#include "Juego/Animacion/InstanciaModelo.h"

#include "Juego/Animacion/FiltroModelo3d.h"
#include "Juego/Animacion/ModeloAnimacion.h"
#include "Juego/Animacion/Representacion.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Registros/RegistrosClases.h"
#include "utils/LectorBytes.h"
#include "utils/ParametrosGlobales.h"
#include "utils/StreamGrabacion.h"
#include "utils/TextoSinCaso.h"

#include <cmath>
#include <cstring>

namespace {

// Holds a model's look as plain fields and passes each change on to a controller, which may be
// absent. Most setters store the value, raise its bit and forward it; Restaura later replays the
// marked properties onto a new controller. A second controller plays an overlay animation for a
// counted number of frames. For saving, the block methods carry the fields, while SerializaEstado
// carries the binder and the animation state. Its load path ends in Restaura, so the fields, bits
// and model name must be back before it runs.
uint32_t AnguloGrados(float grados) {
    // The factor is 2^32 / 360, so a full turn fills 32 bits: 90 degrees become 1073741824.
    const double a = double(grados) * 11930464.711111112;
    if (!std::isfinite(a)) return 0;
    // Goes through a signed integer because converting a negative double straight to unsigned is
    // undefined: -90 degrees wrap to 3221225472, the same as 270.
    return uint32_t(int64_t(std::fmod(std::trunc(a), 4294967296.0)));
}

ControladorModelo* CreaControlador(const std::string& nombre) {
    FuenteModelos* f = GetFuenteModelos();
    return f ? f->CreaControlador(nombre.c_str()) : nullptr;
}

} // namespace

int InstanciaModelo::Init(Representacion* r, const char* nombreFiltro, uint8_t sombra) {
    Libera();
    Limpia();
    rep = r;
    proyectaSombra = sombra;
    // Upper case lets the search below find the extension however the file name was written.
    nombreModelo = MayusculasAscii(r ? r->figraf : std::string());
    if (nombreModelo.find(".GRL") != std::string::npos) {
        // Clears the name and leaves creada at 0, so a refused GRL model does not look like a made
        // instance.
        Libera();
        return 1;
    }
    controlador.reset(CreaControlador(nombreModelo));
    if (nombreFiltro && !IgualTextoSinCaso(nombreFiltro, "NINGUNO")) filtro = RegistroModelos3d::Create(nombreFiltro);
    // A binder whose binding fails stays attached.
    if (filtro && filtro->Init(r) == 0) EnviaMaterialesOruga();
    // Reached without a controller too: the setters then just store their values, and a load
    // through SerializaEstado tries to make one again.
    creada = 1;
    return 0;
}

// Sets the defaults of the plain fields and frees nothing, so Init calls Libera first. Here -1
// stands for no geometry or no overlay animation, and a build factor of 1 leaves the size
// unscaled.
void InstanciaModelo::Limpia() {
    bits = 0;
    modo = 0;
    elongacionSombra = anguloSombra = 0.0f;
    geometria = geometriaSombra = -1;
    alias = 0;
    factorCorpulencia = 1.0f;
    std::memset(colorSombra, 0, sizeof colorSombra);
    parFloat[0] = parFloat[1] = 0.0f;
    std::memset(caja, 0, sizeof caja);
    std::memset(resalte, 0, sizeof resalte);
    ocultos = mostrados = visible = {};
    proyectaSombra = reservado = 0;
    sombraActiva = 1;
    overlayActivo = 0;
    overlayAnimacion = -1;
    overlayInicio = 0.0f;
    overlayMascara = {};
    overlayFrames = 0;
}

void InstanciaModelo::Libera() {
    controlador.reset();
    controladorOverlay.reset();
    remap.clear();
    remapAspecto.clear();
    hayRemap = false;
    // The binder is a raw pointer made through the registry and is given back there; clearing it
    // afterwards keeps a second Libera from destroying it twice.
    RegistroModelos3d::Destruye(filtro);
    filtro = nullptr;
    nombreModelo.clear();
    creada = 0;
}

void InstanciaModelo::SetGeometria(int32_t g) {
    // The shadow follows the visible geometry unless the simplified-shadow parameter is on and the
    // representation has a "SOMBRA" geometry.
    geometria = geometriaSombra = g;
    if (controlador) controlador->SetGeometria(g);
    if (g_ParametrosGlobales && g_ParametrosGlobales->GetParametroBool("USAR_SOMBRAS_SIMPLIFICADAS", false) && rep) {
        const int32_t s = rep->FindGeometria("SOMBRA");
        if (s != -1) geometriaSombra = s;
    }
    AplicaSombra();
    bits |= INST_GEOMETRIA;
}

void InstanciaModelo::CambiaGeometria(int32_t a, int32_t b) {
    // The second index wins when it is given: (3, 5) selects 5 and (3, -1) selects 3. With both at
    // -1, or with the current geometry, nothing is sent.
    const int32_t g = b != -1 ? b : a;
    if (g == -1 || g == geometria) return;
    SetGeometria(g);
}

void InstanciaModelo::AplicaSombra() {
    if (!controlador) return;
    // Any one of these conditions removes the shadow. geometriaSombra itself is kept, so a later
    // call can bring the shadow back; code that changes one of the inputs has to call this again.
    const bool sin = !proyectaSombra || !sombraActiva || reservado || (bits & INST_CAJA);
    controlador->SetGeometriaSombra(sin ? -1 : geometriaSombra);
}

void InstanciaModelo::SetMascaraVisible(MascaraNodos m) {
    visible = m;
    bits |= INST_MASCARA;
    if (controlador) controlador->SetMascaraVisible(visible.w[0], visible.w[1]);
}

void InstanciaModelo::AddMascaraVisible(MascaraNodos m) {
    // Goes through the setter so that the bit is raised and the controller sees the joined mask.
    SetMascaraVisible({{visible.w[0] | m.w[0], visible.w[1] | m.w[1]}});
}

void InstanciaModelo::QuitaMascaraVisible(MascaraNodos m) {
    SetMascaraVisible({{visible.w[0] & ~m.w[0], visible.w[1] & ~m.w[1]}});
}

// The hidden and shown masks are only stored by the node methods; they reach the visible mask when
// this method or AddMostrados applies them.
void InstanciaModelo::QuitaOcultos() { QuitaMascaraVisible(ocultos); }
void InstanciaModelo::AddMostrados() { AddMascaraVisible(mostrados); }

namespace {
// Node n lives in word n / 32 at bit n % 32: node 37 is bit 5 of the second word. Numbers outside
// 0 to 63 are ignored, which also keeps the word index in range.
void PonBit(MascaraNodos& m, int32_t n, bool valor) {
    if (n < 0 || n > 63) return;
    const uint32_t b = 1u << (n & 31);
    m.w[n >> 5] = valor ? (m.w[n >> 5] | b) : (m.w[n >> 5] & ~b);
}
} // namespace

void InstanciaModelo::SetNodoOculto(int32_t n) { PonBit(ocultos, n, true); }
void InstanciaModelo::ClearNodoOculto(int32_t n) { PonBit(ocultos, n, false); }
void InstanciaModelo::SetNodoMostrado(int32_t n) { PonBit(mostrados, n, true); }
void InstanciaModelo::ClearNodoMostrado(int32_t n) { PonBit(mostrados, n, false); }

void InstanciaModelo::SetRemapMateriales(int32_t cuenta, int32_t n, const CambioTextura* pares) {
    // Zero pairs drop the animation's table, whereas a negative count or an empty material list
    // leaves the current table alone.
    if (n == 0) {
        remap.clear();
        hayRemap = false;
        EnviaRemap();
        return;
    }
    if (n < 0 || cuenta <= 0) return;
    if (!hayRemap) remap.assign(size_t(cuenta), 0);
    hayRemap = true;
    // Starts again from the identity so that replacements of an earlier call do not linger. With
    // four materials and the pair 2 to 7, the table becomes 0, 1, 7, 3.
    for (size_t m = 0; m < remap.size(); m++) remap[m] = int32_t(m);
    for (int32_t i = 0; i < n && pares; i++)
        if (pares[i].material >= 0 && pares[i].reemplazo != -1 && size_t(pares[i].material) < remap.size())
            remap[size_t(pares[i].material)] = pares[i].reemplazo;
    EnviaRemap();
}

// Copies the table, so the caller need not keep it. A null or empty one removes the aspect's
// translation, and EnviaRemap then falls back to the animation's table if there is one.
void InstanciaModelo::SetRemapAspecto(const int32_t* tabla, int32_t n) {
    if (tabla && n > 0)
        remapAspecto.assign(tabla, tabla + n);
    else
        remapAspecto.clear();
    EnviaRemap();
}

void InstanciaModelo::EnviaRemap() {
    if (!controlador) return;
    // An aspect's translation wins over the animation's replacements.
    if (!remapAspecto.empty())
        controlador->SetRemapMateriales(remapAspecto.data(), int32_t(remapAspecto.size()));
    else if (hayRemap)
        controlador->SetRemapMateriales(remap.data(), int32_t(remap.size()));
    else
        controlador->SetRemapMateriales(nullptr, 0);
}

void InstanciaModelo::SetAlias(int32_t a) {
    alias = a;
    bits |= INST_ALIAS;
    if (controlador) controlador->SetAlias(a);
}

void InstanciaModelo::SetFactorCorpulencia(float f) {
    factorCorpulencia = f;
    bits |= INST_CORPULENCIA;
    if (controlador) controlador->SetFactorCorpulencia(f);
}

void InstanciaModelo::SetColorSombra(uint8_t r, uint8_t g, uint8_t b) {
    colorSombra[0] = r;
    colorSombra[1] = g;
    colorSombra[2] = b;
    bits |= INST_COLOR_SOMBRA;
    if (controlador) controlador->SetColorSombra(r, g, b);
}

void InstanciaModelo::SetDireccionSombra(float anguloGrados, float elongacion) {
    // The field stays in degrees, as the saved block has it; the conversion to the 32-bit angle
    // happens only on the way to the controller, here and in Restaura.
    anguloSombra = anguloGrados;
    elongacionSombra = elongacion;
    bits |= INST_DIRECCION_SOMBRA;
    if (controlador) controlador->SetDireccionSombra(AnguloGrados(anguloGrados), elongacion);
}

void InstanciaModelo::SetSombraEscenario(const Escenario& e, bool alternativo) {
    if (alternativo)
        SetColorSombraAlternativo(e);
    else
        SetColorSombra(e);
    SetDireccionSombra(e.anguloSombra, e.elongSombra);
}

void InstanciaModelo::SetColorSombra(const Escenario& e) {
    SetColorSombra(e.colorSombra[0], e.colorSombra[1], e.colorSombra[2]);
}

void InstanciaModelo::SetColorSombraAlternativo(const Escenario& e) {
    SetColorSombra(e.colorSombraAlternativo[0], e.colorSombraAlternativo[1], e.colorSombraAlternativo[2]);
}

void InstanciaModelo::SetParFloat(float a, float b) {
    parFloat[0] = a;
    parFloat[1] = b;
    bits |= INST_PAR_FLOAT;
    if (controlador) controlador->SetParFloat(a, b);
}

void InstanciaModelo::SetCaja(const float esquinas[12]) {
    std::memcpy(caja, esquinas, sizeof caja);
    bits |= INST_CAJA;
    if (controlador) controlador->SetCaja(true, caja);
    // Must follow the change of INST_CAJA, because a model with a box casts no shadow; QuitaCaja
    // does the same to bring it back.
    AplicaSombra();
}

void InstanciaModelo::QuitaCaja() {
    bits &= ~uint32_t(INST_CAJA);
    if (controlador) controlador->SetCaja(false, caja);
    AplicaSombra();
}

void InstanciaModelo::SetResalte(int32_t a, int32_t b, int32_t c, int32_t d) {
    resalte[0] = a;
    resalte[1] = b;
    resalte[2] = c;
    resalte[3] = d;
    bits |= INST_RESALTE;
    if (controlador) controlador->SetResalte(true, a, b, c, d);
}

void InstanciaModelo::QuitaResalte() {
    // Only the bit is lowered. The four values stay stored and still go into the saved block.
    bits &= ~uint32_t(INST_RESALTE);
    if (controlador) controlador->SetResalte(false, resalte[0], resalte[1], resalte[2], resalte[3]);
}

void InstanciaModelo::LanzaOverlay(const DefinicionAnimacion* overlay, const DefinicionAnimacion* actual,
                                   MascaraNodos mascara, int32_t animacion) {
    int32_t primero = 0, ultimo = 0;
    if (!rep || !rep->GetModelo() || !overlay || !overlay->GetFramesRepresentativos(primero, ultimo)) return;
    // When the overlay is the animation already playing, it starts only if its first
    // representative frame is still ahead of the current time: with first frame 10 it starts at
    // time 4 but not at 12.
    if (overlay == actual && !(float(primero) > (controlador ? controlador->GetTiempo() : 0.0f))) return;
    if (!controladorOverlay) controladorOverlay.reset(CreaControlador(nombreModelo));
    if (controladorOverlay) controladorOverlay->SetAnimacion(animacion, float(primero), true);
    overlayActivo = 1;
    overlayAnimacion = animacion;
    overlayInicio = float(primero);
    // Counts the advances left, not the frames shown: a range of 10 to 25 gives 15.
    overlayFrames = ultimo - primero;
    if (controladorOverlay) {
        controladorOverlay->SetGeometria(geometria);
        controladorOverlay->SetGeometriaSombra(geometriaSombra);
    }
    // Replays the node switches of the skipped ticks, so the mask is what it would be had the
    // animation played from frame 0. Within one switch the nodes turned off win over those turned
    // on.
    for (int32_t f = 0; f < primero; f++)
        for (const InterruptorTick& t : overlay->porTick)
            if (t.tick == f)
                for (int k = 0; k < 2; k++) mascara.w[k] = (mascara.w[k] | t.enciende.w[k]) & ~t.apaga.w[k];
    overlayMascara = mascara;
    if (controladorOverlay) controladorOverlay->SetMascaraVisible(mascara.w[0], mascara.w[1]);
}

// True for each frame advanced. With two frames left, the calls give true, true and then false,
// and the third one also ends the overlay.
bool InstanciaModelo::AvanzaOverlay() {
    if (!overlayActivo) return false;
    if (overlayFrames <= 0) {
        overlayActivo = 0;
        return false;
    }
    overlayFrames--;
    if (controladorOverlay) {
        controladorOverlay->AvanzaDelta(1.0f);
        // Follows the overlay's current time, so a saved game resumes it where it stood and not at
        // its first frame.
        overlayInicio = controladorOverlay->GetTiempo();
    }
    return true;
}

// Writes a fixed layout that LeeBloque reads back in the same order, so a field moved in one must
// move in the other. The fields have to fill at least kTamanoBloque bytes, since the final copy
// takes that many.
void InstanciaModelo::EscribeBloque(uint8_t bloque[kTamanoBloque]) const {
    EscritorBytes e;
    e.EscribeFloat(elongacionSombra);
    e.EscribeUint32(nombreModelo.empty() ? 0 : 1); // the name is saved apart
    e.EscribeFloat(anguloSombra);
    e.EscribeInt32(geometria);
    e.EscribeInt32(geometriaSombra);
    e.EscribeInt32(alias);
    e.EscribeFloat(factorCorpulencia);
    e.EscribeBytes(colorSombra, 3);
    e.EscribeCeros(1);
    for (float f : parFloat) e.EscribeFloat(f);
    for (float f : caja) e.EscribeFloat(f);
    for (int i = 0; i < 3; i++) e.EscribeInt32(resalte[i]);
    for (const MascaraNodos* m : {&ocultos, &mostrados, &visible}) {
        e.EscribeUint32(m->w[0]);
        e.EscribeUint32(m->w[1]);
    }
    // The fourth highlight value sits after the masks, apart from the other three; LeeBloque
    // expects it there.
    e.EscribeInt32(resalte[3]);
    std::memcpy(bloque, e.Datos().data(), kTamanoBloque);
}

// Fills the fields without touching the controller; Restaura sends them. The presence word and the
// padding byte are read only to move past them.
void InstanciaModelo::LeeBloque(const uint8_t bloque[kTamanoBloque]) {
    LectorBytes r(bloque, kTamanoBloque);
    uint32_t presencia = 0;
    r.LeeFloat(elongacionSombra);
    r.LeeUint32(presencia);
    r.LeeFloat(anguloSombra);
    r.LeeInt32(geometria);
    r.LeeInt32(geometriaSombra);
    r.LeeInt32(alias);
    r.LeeFloat(factorCorpulencia);
    r.LeeBytes(colorSombra, 3);
    uint8_t relleno;
    r.LeeUint8(relleno);
    for (float& f : parFloat) r.LeeFloat(f);
    for (float& f : caja) r.LeeFloat(f);
    for (int i = 0; i < 3; i++) r.LeeInt32(resalte[i]);
    for (MascaraNodos* m : {&ocultos, &mostrados, &visible}) {
        r.LeeUint32(m->w[0]);
        r.LeeUint32(m->w[1]);
    }
    r.LeeInt32(resalte[3]);
}

void InstanciaModelo::EscribeOverlay(uint8_t bloque[kTamanoOverlay]) const {
    EscritorBytes e;
    e.EscribeUint8(overlayActivo);
    // Padding that puts the animation number at offset 4; LeeOverlay skips the same three bytes.
    e.EscribeCeros(3);
    e.EscribeInt32(overlayAnimacion);
    e.EscribeFloat(overlayInicio);
    e.EscribeUint32(overlayMascara.w[0]);
    e.EscribeUint32(overlayMascara.w[1]);
    e.EscribeInt32(overlayFrames);
    std::memcpy(bloque, e.Datos().data(), kTamanoOverlay);
}

// Restores the overlay's values only. Its controller is made by Restaura when overlayActivo is
// set.
void InstanciaModelo::LeeOverlay(const uint8_t bloque[kTamanoOverlay]) {
    LectorBytes r(bloque, kTamanoOverlay);
    uint8_t relleno[3];
    r.LeeUint8(overlayActivo);
    r.LeeBytes(relleno, 3);
    r.LeeInt32(overlayAnimacion);
    r.LeeFloat(overlayInicio);
    r.LeeUint32(overlayMascara.w[0]);
    r.LeeUint32(overlayMascara.w[1]);
    r.LeeInt32(overlayFrames);
}

int InstanciaModelo::SerializaEstado(int grabar, StreamGrabacion* s) {
    if (!grabar) {
        // A load starts with a fresh controller for the current name, and the old binder is
        // destroyed first because SerializaClase takes over the pointer.
        controlador.reset(CreaControlador(nombreModelo));
        RegistroModelos3d::Destruye(filtro);
        filtro = nullptr;
    }
    if (RegistroModelos3d::SerializaClase(grabar, filtro, s)) return 1;
    if (filtro) {
        ModeloAnimacion* m = rep ? rep->GetModelo() : nullptr;
        // Set before the binder's own data is handled, so the limit is in force while it is read;
        // -1 goes in when there is no model to count bones from.
        filtro->SetLimiteNodos(m ? m->GetNumHuesos() : -1);
        if (filtro->Serializa(grabar, s)) {
            s->MarcaError("3D-model binder block");
            return 1;
        }
        // A binder just made by the load has not been through Init, so it gets the track materials
        // here.
        if (!grabar) EnviaMaterialesOruga();
    }
    // Without a controller the save still writes -1, 0 and 0, which keeps the stream layout the
    // same in both cases.
    int32_t animacion = controlador ? controlador->GetAnimacion() : -1;
    float tiempo = controlador ? controlador->GetTiempo() : 0.0f;
    int32_t ciclica = controlador && controlador->IsCiclica() ? 1 : 0;
    s->SerializaInt32(grabar, animacion);
    s->SerializaFloat(grabar, tiempo);
    s->SerializaInt32(grabar, ciclica);
    // Stops before values from a failed read reach the controller.
    if (s->HayError()) return 1;
    if (!grabar) {
        if (controlador) controlador->SetAnimacion(animacion, tiempo, ciclica != 0);
        Restaura();
    }
    return 0;
}

void InstanciaModelo::EnviaMaterialesOruga() {
    if (!filtro || !rep) return;
    filtro->SetArticulacion46(float(rep->matCadenaIzq));
    filtro->SetArticulacion47(float(rep->matCadenaDer));
}

// Sends only properties whose bit is raised, leaving the rest at the new controller's own
// defaults. The fields are sent directly, not through the setters, as they already hold the right
// values.
void InstanciaModelo::Restaura() {
    if (controlador) {
        ControladorModelo& c = *controlador;
        if (bits & INST_GEOMETRIA) {
            c.SetGeometria(geometria);
            AplicaSombra();
        }
        if (bits & INST_ALIAS) c.SetAlias(alias);
        if (bits & INST_CORPULENCIA) c.SetFactorCorpulencia(factorCorpulencia);
        if (bits & INST_MASCARA) c.SetMascaraVisible(visible.w[0], visible.w[1]);
        if (bits & INST_DIRECCION_SOMBRA) c.SetDireccionSombra(AnguloGrados(anguloSombra), elongacionSombra);
        if (bits & INST_COLOR_SOMBRA) c.SetColorSombra(colorSombra[0], colorSombra[1], colorSombra[2]);
        if (bits & INST_PAR_FLOAT) c.SetParFloat(parFloat[0], parFloat[1]);
        if (bits & INST_CAJA) c.SetCaja(true, caja);
        if (bits & INST_RESALTE) c.SetResalte(true, resalte[0], resalte[1], resalte[2], resalte[3]);
    }
    if (overlayActivo) {
        // The overlay controller is not saved, so it is made again from the model name and placed
        // at the stored time with the stored mask.
        controladorOverlay.reset(CreaControlador(nombreModelo));
        if (controladorOverlay) {
            controladorOverlay->SetAnimacion(overlayAnimacion, overlayInicio, true);
            controladorOverlay->SetMascaraVisible(overlayMascara.w[0], overlayMascara.w[1]);
        }
    }
    // The remap tables have no bit of their own; their presence decides whether anything is sent.
    if (hayRemap || !remapAspecto.empty()) EnviaRemap();
}
