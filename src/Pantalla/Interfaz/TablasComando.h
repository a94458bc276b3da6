// The tables about the ten allied characters shared by the interface manager, the console
// interface and the portraits: the selection keys with the portrait elements, the face sequences
// of every character and mood, and the face names.
#pragma once

#include <cstdint>

class LibreriaSecuencias3d;

struct FilaTeclaComando {
    int32_t tecla;
    int32_t indiceAliado;
    int32_t elementoCara;
    const char* token;
};
constexpr int32_t kNumTeclasComando = 10;
extern const FilaTeclaComando TablaTeclasComando[kNumTeclasComando];

// By key: the first row with the key whose character is in the mission; 0 or null when none.
int32_t GetIndiceComandoDeTecla(int32_t tecla);
const char* GetTokenComandoDeTecla(int32_t tecla);
// By allied index: the token (null) or the portrait element (0).
const char* GetTokenComando(int32_t indiceAliado);
int32_t GetElementoCaraComando(int32_t indiceAliado);
// By token, without regard to case: the allied index or the key, 0 when none.
int32_t GetIndiceComandoDeToken(const char* token);
int32_t GetTeclaComandoDeToken(const char* token);
// True when b's key is below a's.
bool TeclaComandoMenor(const char* a, const char* b);

constexpr int32_t kNumMoodsCara = 10;
// The mood names, 1 to 10.
const char* GetNombreMoodCara(int32_t mood);
// Fills the face-sequence table from the library: per character and mood the sequence index of the
// mood's name under the mood's key and, when both are valid, that sequence's word; -1 otherwise. A
// null library leaves every index and word at -1.
void InitTablaSecuenciasCara(const LibreriaSecuencias3d* libreria);
// Allied index 1 to 10 and mood 1 to 10; -1 outside them.
int32_t GetSecuenciaCara(int32_t indiceAliado, int32_t mood);
int32_t GetClaveSecuenciaCara(int32_t indiceAliado, int32_t mood);
int32_t GetDatoSecuenciaCara(int32_t indiceAliado, int32_t mood);
// The same number for 1 to 10, -1 otherwise.
int32_t GetIndiceComandoDeSeleccion(int32_t seleccion);
// 11 for moods 9 and 10, -1 otherwise.
int32_t GetClaveSecuenciasCaraComun(int32_t mood);

constexpr int32_t kNumNombresCara = 11;
struct FilaNombreCara {
    char nombre[32];
    char texto[32];
};
extern const FilaNombreCara TablaNombresCara[kNumNombresCara];
