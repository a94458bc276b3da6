// The node interface's defaults and the named getters.
#include "utils/NodoMsb.h"

#include "utils/Memoria.h"
#include "utils/RegistroLecturas.h"
#include "utils/UtilesMotor.h"

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>

// Gives the node interface its neutral behaviour and builds the named getters on top of the
// virtual ones. A named getter looks its child up through BuscaTag, which also reports the lookup,
// and then either asks the child for its value or hands back the caller's default. The default
// stands for an absent key only: a child of the wrong kind answers with its own neutral value.
// Text fields are owned by the caller and pass through DupCadenaMsb and FreeCadenaMsb, which share
// one empty text.
char g_CadenaVaciaMsb[1] = {0};

// The result may be the shared empty text, so it must be released with FreeCadenaMsb and not with
// FreeMemoria. Null also comes back when the allocation fails.
char* DupCadenaMsb(const char* texto) {
    if (!texto) return nullptr;
    if (!texto[0]) return g_CadenaVaciaMsb;
    size_t n = std::strlen(texto);
    char* copia = static_cast<char*>(AllocMemoria(n + 1));
    if (copia) std::memcpy(copia, texto, n + 1);
    return copia;
}

void FreeCadenaMsb(char*& campo) {
    // The shared text is recognised by its address, not by being empty; it is static storage and
    // must not reach the heap.
    if (campo && campo != g_CadenaVaciaMsb) FreeMemoria(campo);
    campo = nullptr;
}

float ConvierteFloatMsb(const char* texto) {
    if (!texto) return 0.0f;
    double d = std::strtod(texto, nullptr);
    // Out of the float range is infinity, as the hardware conversion gives.
    if (d > double(FLT_MAX)) return INFINITY;
    // Checked before the cast because converting a double outside the float range is undefined in
    // C++. "-1e40" gives minus infinity.
    if (d < -double(FLT_MAX)) return -INFINITY;
    return float(d);
}

int32_t ConvierteIntMsb(const char* texto) {
    if (!texto) return 0;
    // strtoll saturates at the 64-bit limits, so even a very long number reaches the clamps below
    // with the right sign.
    long long v = std::strtoll(texto, nullptr, 10);
    if (v > INT32_MAX) return INT32_MAX;
    if (v < INT32_MIN) return INT32_MIN;
    return int32_t(v);
}

int32_t TruncaFloatMsb(float f) {
    if (std::isnan(f)) return 0;
    // The constant rounds to 2147483648 as a float, so the test stops exactly the values that do
    // not fit; the largest float below it, 2147483520, converts normally.
    if (f >= 2147483647.0f) return INT32_MAX;
    if (f <= -2147483648.0f) return INT32_MIN;
    return int32_t(f);
}

int NodoMsb::Reset(uint32_t) {
    Clear();
    return 0;
}

int NodoMsb::Parse(ParserMsb&, TokenizadorMsb&, ErrorMsb&, TablaMacros*) {
    Clear();
    return 0;
}

void NodoMsb::CopyCadena(char* buffer, int32_t tamano) const {
    // Leaves a terminated empty text, so callers such as DupNombre can read the buffer even when
    // the node has no text.
    if (buffer && tamano > 0) buffer[0] = 0;
}

namespace {

// A key read with a default: whoever listens hears whether the data had it.
const NodoMsb* BuscaTag(const NodoMsb& nodo, const char* tag) {
    const NodoMsb* hijo = nodo.FindTag(tag);
    AnotaLectura(LECTURA_CLAVE, tag, hijo != nullptr);
    return hijo;
}

inline void MarcaDefecto(int32_t* defecto, bool usado) {
    if (defecto) *defecto = usado ? 1 : 0;
}

} // namespace

float NodoMsb::GetFloatTag(const char* tag, float porDefecto) const { return GetFloatTagEx(tag, nullptr, porDefecto); }

int32_t NodoMsb::GetIntTag(const char* tag, int32_t porDefecto) const { return GetIntTagEx(tag, nullptr, porDefecto); }

bool NodoMsb::GetBoolTag(const char* tag, bool porDefecto) const { return GetBoolTagEx(tag, nullptr, porDefecto); }

void NodoMsb::GetCadenaTag(const char* tag, char* buffer, int32_t tamano, const char* porDefecto) const {
    GetCadenaTagEx(tag, buffer, tamano, nullptr, porDefecto);
}

float NodoMsb::GetFloatTagEx(const char* tag, int32_t* defecto, float porDefecto) const {
    const NodoMsb* hijo = BuscaTag(*this, tag);
    MarcaDefecto(defecto, !hijo);
    return hijo ? hijo->GetFloat() : porDefecto;
}

int32_t NodoMsb::GetIntTagEx(const char* tag, int32_t* defecto, int32_t porDefecto) const {
    const NodoMsb* hijo = BuscaTag(*this, tag);
    MarcaDefecto(defecto, !hijo);
    return hijo ? hijo->GetInt() : porDefecto;
}

bool NodoMsb::GetBoolTagEx(const char* tag, int32_t* defecto, bool porDefecto) const {
    const NodoMsb* hijo = BuscaTag(*this, tag);
    MarcaDefecto(defecto, !hijo);
    return hijo ? hijo->GetBool() : porDefecto;
}

void NodoMsb::GetCadenaTagEx(const char* tag, char* buffer, int32_t tamano, int32_t* defecto,
                             const char* porDefecto) const {
    const NodoMsb* hijo = BuscaTag(*this, tag);
    MarcaDefecto(defecto, !hijo);
    if (hijo)
        hijo->CopyCadena(buffer, tamano);
    else
        CopiaCadenaCortada(buffer, tamano, porDefecto);
}

void NodoMsb::GetNombreTag(const char* tag, char* buffer, const char* porDefecto) const {
    const NodoMsb* hijo = BuscaTag(*this, tag);
    if (hijo)
        hijo->CopyNombre(buffer);
    else
        CopiaCadenaCortada(buffer, 32, porDefecto);
}

void NodoMsb::DupCadenaTag(const char* tag, char** campo, const char* porDefecto) const {
    const NodoMsb* hijo = BuscaTag(*this, tag);
    if (hijo) {
        hijo->DupCadena(campo);
        return;
    }
    if (!campo) return;
    // The old text goes first, so the field must already hold null or an owned text, and the
    // default must not point into it.
    FreeCadenaMsb(*campo);
    *campo = DupCadenaMsb(porDefecto ? porDefecto : "");
}

// The defaults serve an absent key only; a child that is not a list of three leaves zeros.
void NodoMsb::GetVector3Tag(const char* tag, float& x, float& y, float& z, float dx, float dy, float dz) const {
    const NodoMsb* hijo = BuscaTag(*this, tag);
    if (!hijo) {
        x = dx;
        y = dy;
        z = dz;
        return;
    }
    hijo->GetVector3(x, y, z);
}

void NodoMsb::GetPuntoTag(const char* tag, float& x, float& y, float dx, float dy) const {
    const NodoMsb* hijo = BuscaTag(*this, tag);
    if (!hijo) {
        x = dx;
        y = dy;
        return;
    }
    hijo->GetPunto(x, y);
}

void NodoMsb::GetParIntTag(const char* tag, int32_t& a, int32_t& b, int32_t da, int32_t db) const {
    GetParIntTagEx(tag, a, b, nullptr, da, db);
}

void NodoMsb::GetParIntTagEx(const char* tag, int32_t& a, int32_t& b, int32_t* defecto, int32_t da, int32_t db) const {
    const NodoMsb* hijo = BuscaTag(*this, tag);
    MarcaDefecto(defecto, !hijo);
    if (!hijo) {
        a = da;
        b = db;
        return;
    }
    hijo->GetParInt(a, b);
}

void NodoMsb::GetPunto(float& x, float& y) const {
    // Zeros go in first, so a wrong element count or a null element still leaves defined values.
    x = y = 0.0f;
    if (GetNumElementos() != 2) return;
    const NodoMsb* e0 = GetElemento(0);
    const NodoMsb* e1 = GetElemento(1);
    if (e0) x = e0->GetFloat();
    if (e1) y = e1->GetFloat();
}

void NodoMsb::GetParInt(int32_t& a, int32_t& b) const {
    a = b = 0;
    if (GetNumElementos() != 2) return;
    const NodoMsb* e0 = GetElemento(0);
    const NodoMsb* e1 = GetElemento(1);
    if (e0) a = e0->GetInt();
    if (e1) b = e1->GetInt();
}

void NodoMsb::GetVector3(float& x, float& y, float& z) const {
    x = y = z = 0.0f;
    if (GetNumElementos() != 3) return;
    const NodoMsb* e[3] = {GetElemento(0), GetElemento(1), GetElemento(2)};
    if (e[0]) x = e[0]->GetFloat();
    if (e[1]) y = e[1]->GetFloat();
    if (e[2]) z = e[2]->GetFloat();
}

void NodoMsb::GetNombre(char* buffer) const { CopyCadena(buffer, 32); }

void NodoMsb::DupNombre(char** campo) const {
    if (!campo) return;
    // The 32-byte buffer cuts the copy to 31 bytes.
    char nombre[32];
    GetNombre(nombre);
    FreeCadenaMsb(*campo);
    *campo = DupCadenaMsb(nombre);
}

void NodoMsb::GetAngulo(uint32_t& angulo) const {
    // The factor is 2^31/180, so 90 degrees give 1073741824, a quarter of the 32-bit circle.
    double a = double(GetFloat()) * 11930464.711111112;
    // Infinity and NaN have no angle and cannot be cast to an integer.
    if (!std::isfinite(a)) {
        angulo = 0;
        return;
    }
    // Truncation toward zero, then the low 32 bits; fmod keeps huge values exact and in range.
    a = std::fmod(std::trunc(a), 4294967296.0);
    // Goes through a signed 64-bit integer because fmod keeps the sign and a negative double
    // cannot be cast straight to unsigned: -90 degrees give -1073741824, which wraps to
    // 3221225472.
    angulo = uint32_t(int64_t(a));
}
