/*
 * Answers lookups about the allied characters from constant rows and from one table filled at run
 * time. Queries by key, index or token go through three row finders over TablaTeclasComando, and a
 * missing row becomes 0 or null. The key finder alone asks GetBichoComando for the character, so
 * its answers can change during play while those by index or token stay fixed. Face sequences come
 * from g_SecuenciasCara, which InitTablaSecuenciasCara must fill first; until then its getters
 * give -1.
 */
#include "Pantalla/Interfaz/TablasComando.h"

#include "Juego/Bichos/RegistroAliados.h"
#include "Pantalla/Caras/LibreriaSecuencias3d.h"
#include "utils/MacrosMsb.h"

// Keys are character codes, and a row's place is not its index: '3' holds index 6. Key '9' has two
// rows, so their order decides which character wins when both are there.
const FilaTeclaComando TablaTeclasComando[kNumTeclasComando] = {
    {'1', 1, 94, "COMANDO"},   {'2', 2, 96, "FRANCOTIRADOR"}, {'3', 6, 98, "LANCHERO"}, {'4', 4, 95, "ARTIFICIERO"},
    {'5', 3, 97, "CONDUCTOR"}, {'6', 5, 99, "ESPIA"},         {'7', 7, 100, "RAVEVUR"}, {'8', 8, 101, "RATERO"},
    {'9', 9, 103, "VAZIRI"},   {'9', 10, 104, "RARUVU"},
};

// Not in allied index order: LANCHERO is third here but has index 6. Each text must fit 31
// characters and its terminator.
const FilaNombreCara TablaNombresCara[kNumNombresCara] = {
    {"COMANDO", ""}, {"FRANCOTIRADOR", ""}, {"LANCHERO", ""}, {"CONDUCTOR", ""}, {"ARTIFICIERO", ""}, {"RATERO", ""},
    {"ESPIA", ""},   {"RAVEVUR", ""},       {"ALEMAN", ""},   {"VEHICULO", ""},  {"VAZIRI", ""},
};

namespace {

const FilaTeclaComando* FilaDeTecla(int32_t tecla) {
    for (const FilaTeclaComando& f : TablaTeclasComando)
        if (f.tecla == tecla && GetBichoComando(f.indiceAliado)) return &f;
    return nullptr;
}

const FilaTeclaComando* FilaDeIndice(int32_t indice) {
    for (const FilaTeclaComando& f : TablaTeclasComando)
        if (f.indiceAliado == indice) return &f;
    return nullptr;
}

const FilaTeclaComando* FilaDeToken(const char* token) {
    if (!token) return nullptr;
    for (const FilaTeclaComando& f : TablaTeclasComando)
        if (IgualesSinMayusculas(f.token, token)) return &f;
    return nullptr;
}

struct EntradaSecuenciaCara {
    int32_t indice = -1;
    int32_t clave = -1;
    int32_t dato = -1;
};

EntradaSecuenciaCara g_SecuenciasCara[kNumTeclasComando][kNumMoodsCara];

// Moods 9 and 10 repeat the names of 1 and 2; the key they are looked up under makes the
// difference.
const char* const kMoods[kNumMoodsCara] = {"QUIETO", "INQUIETO", "HABLAR", "AFIRMACION", "ESFUERZO",
                                           "HERIDO", "NEGACION", "SIGILO", "QUIETO",     "INQUIETO"};

// One past the last allied index, so it can't clash with a character's own key.
constexpr int32_t kClaveComun = 11;

const EntradaSecuenciaCara* EntradaCara(int32_t indice, int32_t mood) {
    if (indice < 1 || indice > kNumTeclasComando || mood < 1 || mood > kNumMoodsCara) return nullptr;
    return &g_SecuenciasCara[indice - 1][mood - 1];
}

} // namespace

int32_t GetIndiceComandoDeTecla(int32_t tecla) {
    const FilaTeclaComando* f = FilaDeTecla(tecla);
    return f ? f->indiceAliado : 0;
}

const char* GetTokenComandoDeTecla(int32_t tecla) {
    const FilaTeclaComando* f = FilaDeTecla(tecla);
    return f ? f->token : nullptr;
}

const char* GetTokenComando(int32_t indice) {
    const FilaTeclaComando* f = FilaDeIndice(indice);
    return f ? f->token : nullptr;
}

int32_t GetElementoCaraComando(int32_t indice) {
    const FilaTeclaComando* f = FilaDeIndice(indice);
    return f ? f->elementoCara : 0;
}

int32_t GetIndiceComandoDeToken(const char* token) {
    const FilaTeclaComando* f = FilaDeToken(token);
    return f ? f->indiceAliado : 0;
}

int32_t GetTeclaComandoDeToken(const char* token) {
    const FilaTeclaComando* f = FilaDeToken(token);
    return f ? f->tecla : 0;
}

// The arguments are crossed, so sorting with it puts higher keys first. Equal keys give false both
// ways, as a strict ordering needs, and an unknown token counts as key 0.
bool TeclaComandoMenor(const char* a, const char* b) { return GetTeclaComandoDeToken(b) < GetTeclaComandoDeToken(a); }

const char* GetNombreMoodCara(int32_t mood) { return mood >= 1 && mood <= kNumMoodsCara ? kMoods[mood - 1] : nullptr; }

void InitTablaSecuenciasCara(const LibreriaSecuencias3d* libreria) {
    for (int32_t i = 1; i <= kNumTeclasComando; ++i)
        for (int32_t m = 1; m <= kNumMoodsCara; ++m) {
            EntradaSecuenciaCara& e = g_SecuenciasCara[i - 1][m - 1];
            e.clave = m <= 8 ? i : kClaveComun;
            // The key is stored even when the library is null or the name isn't found, so
            // GetClaveSecuenciaCara can give a valid key where GetSecuenciaCara gives -1.
            e.indice = libreria ? libreria->Find(e.clave, kMoods[m - 1]) : -1;
            // An index of 0 or more implies a non-null library, which makes this call possible
            // without a second check.
            e.dato = e.indice >= 0 ? libreria->Get(e.clave, e.indice) : -1;
        }
}

int32_t GetSecuenciaCara(int32_t indice, int32_t mood) {
    const EntradaSecuenciaCara* e = EntradaCara(indice, mood);
    return e ? e->indice : -1;
}

int32_t GetClaveSecuenciaCara(int32_t indice, int32_t mood) {
    const EntradaSecuenciaCara* e = EntradaCara(indice, mood);
    return e ? e->clave : -1;
}

int32_t GetDatoSecuenciaCara(int32_t indice, int32_t mood) {
    const EntradaSecuenciaCara* e = EntradaCara(indice, mood);
    return e ? e->dato : -1;
}

int32_t GetIndiceComandoDeSeleccion(int32_t seleccion) { return seleccion >= 1 && seleccion <= 10 ? seleccion : -1; }

// Follows the same split as InitTablaSecuenciasCara but reads no table, so it also answers before
// that has run.
int32_t GetClaveSecuenciasCaraComun(int32_t mood) { return mood == 9 || mood == 10 ? kClaveComun : -1; }
