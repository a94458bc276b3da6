// The animator base.
#include "Juego/Animacion/Animador.h"

#include "utils/NodoMsb.h"
#include "utils/ParametrosGlobales.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "utils/StreamGrabacion.h"

#include <cfloat>
#include <cstring>

namespace {

// The longest representation name an animator keeps, with its terminator.
constexpr int32_t kTamanoNombreRepresentacion = 260;

bool SinSangre() {
    if (!g_ParametrosGlobales) return false;
    const char* nombre = "NO_QUIERO_SANGRE";
    return g_ParametrosGlobales->GetParametroBool(nombre, false) || g_ParametrosGlobales->GetParametroInt(nombre, 0);
}

void SerializaPunto(int grabar, float (&p)[3], StreamGrabacion* s) {
    for (float& v : p) s->SerializaFloat(grabar, v);
}

// Padding bytes of a saved block: zeros when saving, skipped when loading.
void SerializaRelleno(int grabar, int32_t n, StreamGrabacion* s) {
    uint8_t cero[4] = {};
    s->Serializa(grabar, cero, n);
}

} // namespace

void Animador::Reset() {
    habilitado = 1;
    mantenerSangre = 0;
    sangrePermitida = SinSangre() ? 0 : 1;
    lucesEncendidas = 0;
    numFrames = 1.0f;
    anguloAnterior = 0;
    std::memset(posAnterior, 0, sizeof posAnterior);
    pintado = 1;
    poligonoAnterior = poligono = nullptr;
    angulo = 0;
    std::memset(pos, 0, sizeof pos);
    tokenDueno = nullptr;
    cargado = 0;
    tipoCirculo = codigoIconoCabeza = 0;
    flagsCacheAplicados = 0;
    flagsCache = 0;
    estadoActual = -1;
    enganche = seguidor = lider = nullptr;
    visible = 1;
    proyectaSombra = 0;
    reservado2 = 1;
    for (float* p : {puntoReferencia, puntoOrdenacion, puntoOrdenacionFijo, posGrafico}) p[0] = p[1] = p[2] = 0.0f;
    puntoReferencia[0] = puntoOrdenacion[0] = posGrafico[0] = FLT_MAX;
    ordenacionFija = 0;
    escenario = 0;
    bicho = nullptr;
    posGraficoFijada = anguloGraficoFijado = 0;
    anguloVisual = 0;
    nombreRepresentacion.reset();
    fraccion = 0.0f;
    empezada = animacionNueva = 0;
    geometriaForzada = 0;
    geometria = 0;
    enZona = 0;
    reservados[0] = reservados[1] = reservados[2] = 0;
    motionBlur = 0;
    lista1 = lista1Fija = lista3 = lista3Fija = lista4 = lista4Fija = lista2 = lista2Fija = 0;
    aspecto = 0;
    aspectoFijo = 0;
    std::memset(derivaBurbuja, 0, sizeof derivaBurbuja);
    cuentaBurbuja = 50;
    reservado3 = 1;
}

int Animador::Init(const char* token, NodoMsb* nodo, int32_t escena, uint8_t sombra) {
    Libera();
    Reset();
    escenario = escena;
    proyectaSombra = sombra;
    tokenDueno = token;
    if (nodo && nodo->GetBoolTag("ORDENACION_PREFERENTE", false)) lista1 = lista1Fija = 1;
    motionBlur = nodo && nodo->GetBoolTag("MOTIONBLUR_CORRIENDO", false) ? 1 : 0;
    // Without a scene for the model the animator counts as loaded and draws nothing.
    cargado = 1;
    enganche = nullptr;
    return 0;
}

int Animador::InitAnim(int32_t escena, const char*, float, float, uint8_t sombra) {
    Libera();
    Reset();
    escenario = escena;
    proyectaSombra = sombra;
    // A volume needs the model's scene object, which only a scenario's scene makes.
    LiberaRecursos();
    return 1;
}

int Animador::InitConPuntos(int32_t escena, const char*, int32_t, const float*, float, uint8_t sombra) {
    Libera();
    Reset();
    escenario = escena;
    proyectaSombra = sombra;
    LiberaRecursos();
    return 1;
}

void Animador::Libera() {
    if (!cargado) return;
    LiberaRecursos();
    cargado = 0;
}

void Animador::SetPosicion(uint32_t a, float x, float y, float z, PoligonoSuelo* p, int32_t escena) {
    AplicaPosicion(a, x, y, z, p, escena, 0);
}

int Animador::AplicaPosicion(uint32_t, float, float, float, PoligonoSuelo*, int32_t, int) { return 0; }

void Animador::LiberaRecursos() { nombreRepresentacion.reset(); }

int Animador::SerializaModelo(int grabar, StreamGrabacion*) {
    // Loading needs the saved representation, which no animator can hold yet.
    return grabar ? 0 : 1;
}

int Animador::Serializa(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (!grabar) {
        Animador::Libera();
        Reset();
    }
    s->SerializaUint8(grabar, cargado);
    if (s->HayError()) return 1;
    if (!cargado) return 0;
    cargado = 1;
    auto falla = [&] {
        Animador::Libera();
        cargado = 0;
        return 1;
    };

    s->SerializaUint8(grabar, habilitado);
    if (SerializaRefSectorImpl(grabar, poligono, s)) return falla();
    s->SerializaUint32(grabar, angulo);
    SerializaPunto(grabar, pos, s);
    s->SerializaUint8(grabar, flagsCacheAplicados);
    s->SerializaInt32(grabar, flagsCache);
    s->SerializaInt32(grabar, estadoActual);
    s->SerializaFloat(grabar, fraccion);
    for (uint8_t* b : {&lucesEncendidas, &mantenerSangre, &sangrePermitida, &posGraficoFijada})
        s->SerializaUint8(grabar, *b);
    SerializaPunto(grabar, posGrafico, s);
    s->SerializaUint8(grabar, anguloGraficoFijado);
    s->SerializaUint32(grabar, anguloVisual);
    s->SerializaInt32(grabar, tipoCirculo);
    s->SerializaInt32(grabar, codigoIconoCabeza);

    // One 48-byte block.
    for (uint8_t* b : {&visible, &proyectaSombra, &reservado2}) s->SerializaUint8(grabar, *b);
    SerializaRelleno(grabar, 1, s);
    SerializaPunto(grabar, puntoReferencia, s);
    SerializaPunto(grabar, puntoOrdenacion, s);
    SerializaPunto(grabar, puntoOrdenacionFijo, s);
    s->SerializaUint8(grabar, ordenacionFija);
    SerializaRelleno(grabar, 3, s);
    s->SerializaInt32(grabar, escenario);

    // One 20-byte block.
    s->SerializaFloat(grabar, numFrames);
    s->SerializaUint32(grabar, anguloAnterior);
    SerializaPunto(grabar, posAnterior, s);
    if (s->HayError()) return falla();

    for (Bicho** b : {&enganche, &seguidor, &lider, &bicho})
        if (SerializaRefBicho(grabar, *b, s)) return falla();
    if (SerializaRefSectorImpl(grabar, poligonoAnterior, s)) return falla();

    uint32_t hayNombre = nombreRepresentacion ? 1 : 0;
    s->SerializaUint32(grabar, hayNombre);
    if (s->HayError()) return falla();
    if (hayNombre) {
        char nombre[kTamanoNombreRepresentacion] = {};
        if (grabar) std::strncpy(nombre, nombreRepresentacion->c_str(), sizeof nombre - 1);
        if (SerializaCadena(grabar, nombre, sizeof nombre, s)) return falla();
        if (!grabar) nombreRepresentacion = nombre;
    }

    s->SerializaUint8(grabar, geometriaForzada);
    s->SerializaInt32(grabar, geometria);
    // One 16-byte block.
    s->SerializaUint8(grabar, enZona);
    SerializaRelleno(grabar, 3, s);
    for (uint32_t& r : reservados) s->SerializaUint32(grabar, r);

    for (uint8_t* b :
         {&motionBlur, &lista1, &lista1Fija, &lista3, &lista3Fija, &lista4, &lista4Fija, &lista2, &lista2Fija})
        s->SerializaUint8(grabar, *b);
    SerializaPunto(grabar, derivaBurbuja, s);
    s->SerializaInt32(grabar, cuentaBurbuja);
    s->SerializaUint8(grabar, reservado3);
    if (s->HayError()) return falla();

    if (SerializaModelo(grabar, s)) return falla();
    return 0;
}
