// Crowd parameter tables: reading with their defaults, look-ups and the "PRCH" block.
#include "Juego/Criaturas/TablasChusma.h"

#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"
#include "utils/TextoSinCaso.h"

#include <cstring>

// Fills three tables from a parsed tree: vision types, weapon types, and crowd types that name one
// of each. Load reads them in that order, stops at the first missing one, and then has Resuelve
// turn the names into pointers into the other two vectors. Serializa passes the same tables
// through a stream as fixed-width records and resolves the names again after a load, because the
// pointers are not saved. The look-ups depend on the started and loaded flags that Load, Release
// and Serializa maintain.
TablasChusma g_TablasChusma;

namespace {

constexpr uint32_t kEtiqueta = 'P' | ('R' << 8) | ('C' << 16) | (uint32_t('H') << 24);

struct TipoArmaTexto {
    const char* texto;
    int32_t tipo;
};
constexpr TipoArmaTexto kArmas[] = {
    {"PISTOLA", 11}, {"FUSIL", 12},   {"METRALLETA", 56},        {"RIFLE_FRANCO", 13},
    {"ARPON", 61},   {"BAZOOKA", 36}, {"GRANADA_GRANADERO", 92},
};

void LeeVista(const NodoMsb* n, TipoVistaChusma& v) {
    n->GetNombreTag("NOMBRE", v.nombre, "NOMBRE_VISTA_ERR");
    v.rangoCorto = n->GetFloatTag("RANGO_CORTO", 300.0f);
    v.rangoNormal = n->GetFloatTag("RANGO_NORMAL", 800.0f);
    v.rangoLargo = n->GetFloatTag("RANGO_LARGO", 1200.0f);
    v.amplitudCorta = n->GetFloatTag("AMPLITUD_CORTA", 80.0f);
    v.amplitudNormal = n->GetFloatTag("AMPLITUD_NORMAL", 60.0f);
    v.amplitudLarga = n->GetFloatTag("AMPLITUD_LARGA", 30.0f);
}

void LeeArma(const NodoMsb* n, TipoArmaChusma& a) {
    n->GetNombreTag("NOMBRE", a.nombre, "NOMBRE_ARMA_ERRONEO");
    a.alcanceMax = n->GetFloatTag("ALCANCE_MAX", 600.0f);
    a.cadencia = n->GetIntTag("CADENCIA", 30);
    char texto[256] = {};
    n->GetCadenaTag("MUNICION_FINITA", texto, sizeof texto, "SI");
    // Only NO, in any case, makes the ammunition unlimited; the default text and any unknown word
    // give 1.
    a.municionFinita = IgualTextoSinCaso(texto, "NO") ? 0 : 1;
    a.balasIniciales = n->GetIntTag("BALAS_INICIALES", 10);
    a.balasPorDisparo = n->GetIntTag("BALAS_POR_DISPARO", 1);
    // The fallback text is not in kArmas, so FindArma turns it into 0, no weapon kind.
    n->GetCadenaTag("SHOOT", texto, sizeof texto, "TIPO_SHOOT_NULO");
    a.shoot = TablasChusma::FindArma(texto);
}

void LeeTipo(const NodoMsb* n, TipoChusma& t) {
    n->GetNombreTag("NOMBRE", t.nombre, "TIPO_CHUSMA_ERRONEO");
    n->GetNombreTag("ANIM", t.anim, "ANIM_NULO");
    n->GetNombreTag("VISTA", t.vista, "VISTA_NULA");
    n->GetNombreTag("ARMA", t.arma, "ARMA_NULA");
}

// One table from the root's list of that name: false when the list is missing or empty.
template <class T, class F> bool LeeTabla(const NodoMsb* raiz, const char* clave, std::vector<T>& tabla, F lee) {
    const NodoMsb* lista = raiz ? raiz->FindTag(clave) : nullptr;
    const int32_t n = lista ? lista->GetNumElementos() : 0;
    if (n <= 0) return false;
    // Entries start out with their struct defaults, so a null element leaves a default entry in
    // its place and the later ones keep their index.
    tabla.assign(size_t(n), T{});
    for (int32_t i = 0; i < n; i++)
        if (const NodoMsb* e = lista->GetElemento(i)) lee(e, tabla[size_t(i)]);
    return true;
}

template <class T> const T* BuscaNombre(const std::vector<T>& tabla, const char* nombre) {
    if (!nombre) return nullptr;
    for (const T& e : tabla)
        if (IgualTextoSinCaso(e.nombre, nombre)) return &e;
    return nullptr;
}

// Fixed-width little-endian fields of the entries.
void Nombre(int grabar, char* nombre, StreamGrabacion* s) {
    char b[32] = {};
    // At most 31 characters are copied into a zeroed buffer, so the saved name is always
    // terminated and padded with zeros.
    if (grabar) std::memcpy(b, nombre, strnlen(nombre, 31));
    s->Serializa(grabar, b, 32);
    if (!grabar) {
        // A loaded name may fill all 32 bytes; forcing the last to zero keeps later text
        // comparisons inside the array.
        b[31] = 0;
        std::memcpy(nombre, b, 32);
    }
}

void Entrada(int grabar, TipoVistaChusma& v, StreamGrabacion* s) {
    Nombre(grabar, v.nombre, s);
    s->SerializaFloat(grabar, v.rangoCorto);
    s->SerializaFloat(grabar, v.rangoNormal);
    s->SerializaFloat(grabar, v.rangoLargo);
    s->SerializaFloat(grabar, v.amplitudCorta);
    s->SerializaFloat(grabar, v.amplitudNormal);
    s->SerializaFloat(grabar, v.amplitudLarga);
}

void Entrada(int grabar, TipoArmaChusma& a, StreamGrabacion* s) {
    Nombre(grabar, a.nombre, s);
    s->SerializaFloat(grabar, a.alcanceMax);
    s->SerializaInt32(grabar, a.cadencia);
    s->SerializaUint8(grabar, a.municionFinita);
    // Padding keeps the record at kBytes: 32 + 4 + 4 + 1 + 3 + 4 + 4 + 4 = 56. A load reads the
    // three bytes and drops them.
    uint8_t relleno[3] = {};
    s->Serializa(grabar, relleno, 3);
    s->SerializaInt32(grabar, a.balasIniciales);
    s->SerializaInt32(grabar, a.balasPorDisparo);
    s->SerializaInt32(grabar, a.shoot);
}

void Entrada(int grabar, TipoChusma& t, StreamGrabacion* s) {
    Nombre(grabar, t.nombre, s);
    Nombre(grabar, t.anim, s);
    Nombre(grabar, t.vista, s);
    Nombre(grabar, t.arma, s);
}

// A count, the table's marker and, when it exists, its entries. False when the stream failed or
// the count does not fit in what it holds.
template <class T> bool Tabla(int grabar, std::vector<T>& tabla, bool& hay, StreamGrabacion* s) {
    uint32_t n = uint32_t(tabla.size());
    uint32_t marca = hay ? 1 : 0;
    s->SerializaUint32(grabar, n);
    s->SerializaUint32(grabar, marca);
    if (s->HayError()) return false;
    if (!grabar) {
        hay = marca != 0;
        tabla.clear();
        if (!hay) return true;
        // The count comes from the stream, so it is checked before resize allocates anything. The
        // product is taken in 64 bits, where a 32-bit count cannot overflow it; 10 vision entries
        // need 560 bytes left.
        if (int64_t(n) * T::kBytes > s->GetRestante()) {
            s->MarcaError("PRCH: more entries than the save holds");
            return false;
        }
        tabla.resize(n);
    }
    if (!hay) return true;
    for (T& e : tabla) Entrada(grabar, e, s);
    return !s->HayError();
}

} // namespace

int32_t TablasChusma::FindArma(const char* texto) {
    if (!texto) return 0;
    for (const TipoArmaTexto& a : kArmas)
        if (IgualTextoSinCaso(texto, a.texto)) return a.tipo;
    return 0;
}

int TablasChusma::Load(const NodoMsb* raiz) {
    if (iniciado) return 1;
    // Set before reading, so a failed load still counts as started: the tables read so far answer
    // FindVista and FindTipoArma, while FindTipo and the counts give nothing. Another attempt
    // needs Release first, or the check above returns 1.
    iniciado = 1;
    cargado = 0;
    hayVistas = LeeTabla(raiz, "TIPOS_VISTA", vistas, LeeVista);
    hayArmas = hayVistas && LeeTabla(raiz, "TIPOS_ARMA", armas, LeeArma);
    hayTipos = hayArmas && LeeTabla(raiz, "TIPOS_CHUSMA", tipos, LeeTipo);
    if (!hayTipos) return 1;
    Resuelve();
    cargado = 1;
    return 0;
}

// Stores addresses of vector elements, so it must run after both vectors have their final size;
// growing either one later would leave the pointers dangling. A name with no match gives a null
// pointer.
void TablasChusma::Resuelve() {
    for (TipoChusma& t : tipos) {
        t.tipoVista = BuscaNombre(vistas, t.vista);
        t.tipoArma = BuscaNombre(armas, t.arma);
    }
}

void TablasChusma::Release() {
    if (!iniciado) return;
    tipos.clear();
    vistas.clear();
    armas.clear();
    hayTipos = hayVistas = hayArmas = false;
    iniciado = cargado = 0;
}

const TipoChusma* TablasChusma::FindTipo(const char* nombre) const {
    if (!cargado || tipos.empty()) return nullptr;
    return BuscaNombre(tipos, nombre);
}

const TipoVistaChusma* TablasChusma::FindVista(const char* nombre) const {
    return iniciado ? BuscaNombre(vistas, nombre) : nullptr;
}

const TipoArmaChusma* TablasChusma::FindTipoArma(const char* nombre) const {
    return iniciado ? BuscaNombre(armas, nombre) : nullptr;
}

int TablasChusma::Serializa(int grabar, StreamGrabacion* s) {
    if (!grabar) Release();
    uint32_t etiqueta = kEtiqueta;
    s->SerializaUint32(grabar, etiqueta);
    s->SerializaUint8(grabar, iniciado);
    s->SerializaUint8(grabar, cargado);
    const bool bien =
        Tabla(grabar, armas, hayArmas, s) && Tabla(grabar, vistas, hayVistas, s) && Tabla(grabar, tipos, hayTipos, s);
    if (!bien) {
        if (!grabar) {
            // The started byte just read may be 0 although some tables were already filled, and
            // Release does nothing when it is 0. Setting it to 1 makes sure the partial tables are
            // cleared.
            iniciado = 1;
            Release();
        }
        return 1;
    }
    if (!grabar && iniciado) Resuelve();
    etiqueta = kEtiqueta;
    s->SerializaUint32(grabar, etiqueta);
    return s->HayError() ? 1 : 0;
}
