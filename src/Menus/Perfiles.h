// The player profiles and the current difficulty, kept in OUTPUT\PERFILES.DAT; the difficulty
// names.
#pragma once

#include "Juego/Partida/EstadoPartida.h"
#include "Menus/Perfil.h"

#include <cstdint>
#include <memory>
#include <vector>

class Fichero;

constexpr uint32_t kMagicPerfiles = 0x50455230;
// After the profiles: the whole names of the mission records whose record holds only a shortened one.
constexpr uint32_t kMagicNombresMision = 0x4E4F4D42;

// Opens a file by its program name (modes as the file manager's); the profiles file is written
// through it, so tests can make writing fail.
using AbreFicheroPerfiles = Fichero* (*)(const char* nombre, int modo);

class Perfiles {
public:
    static constexpr const char* kFichero = "OUTPUT\\PERFILES.DAT";

    Perfiles() = default;
    Perfiles(const Perfiles&) = delete;
    Perfiles& operator=(const Perfiles&) = delete;
    // The global profiles leaving take the structured-text reader back to the first difficulty.
    ~Perfiles();

    // Reads the file; when it gives no profile, creates the default one and writes the file. A file
    // that is there but cannot be read whole is first kept aside as PERFILES.DAT.bad.
    int Load();
    // 0 read, 1 read error (the profiles read stay), 2 file missing or wrong magic, 3 no profiles.
    int LoadFichero();
    // Writes the whole file to a temporary file, then puts it in place of the old one, so a
    // failed write leaves the old file as it was. 0 on success.
    int Save();
    int SaveB() { return Save(); }
    void Free();

    int32_t AddPerfil(const char* nombre);
    void BorraPerfil(int32_t id);
    void RenombraPerfil(int32_t id, const char* nombre);
    void SetDificultadPerfil(int32_t id, unsigned d);
    void SetDificultad(unsigned d);
    void SetHuecoPerfil(int32_t id, int numero, const char* descripcion, const char* fecha, const char* hora);
    int32_t FindPerfil(const char* nombre) const;
    Perfil* FindPorId(int32_t id) const;
    Perfil* GetPerfil(int indice) const;
    int32_t GetNumPerfiles() const { return int32_t(perfiles.size()); }

    void RegistraMisionJugada(int32_t id, const char* dir, const char* mis);
    void RegistraResultado(int32_t id, const char* dir, const char* mis, const ResultadosMision& resultados,
                           const char* dirSiguiente, const char* misSiguiente);

    // The current difficulty of the game (0 easy, 1 normal, 2 hard), from the global profiles.
    static int32_t GetDificultadActual();

    void SetAbreFichero(AbreFicheroPerfiles abre) { abre_ = abre; }

    bool cargado = false;
    int32_t siguienteId = 0;
    std::vector<std::unique_ptr<Perfil>> perfiles;
    int32_t dificultad = 0;

private:
    // Keeps the difficulty in its range and the next identifier past every profile's, below INT32_MAX.
    void NormalizaCabecera();
    int32_t MenorIdLibre() const;
    // The identifier of a new profile; the next one moves on.
    int32_t TomaSiguienteId();

    // The global profiles tell the structured-text reader each new current difficulty.
    void PublicaDificultad() const;

    AbreFicheroPerfiles abre_ = nullptr;
};

extern Perfiles* g_Perfiles;

void SetDificultad(int d);
// Makes the selected profile's difficulty the current one.
void AplicaDificultadPerfil();
const char* GetTextoDificultad(unsigned d);
int32_t GetIdTextoDificultad(unsigned d);
