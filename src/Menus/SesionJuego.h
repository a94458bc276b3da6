// The game session: the selected profile and the current mission; the one road by which the
// menus launch missions and name and request saves.
#pragma once

#include "Menus/Perfil.h"

#include <cstdint>
#include <optional>
#include <string>

class SesionJuego {
public:
    int Init();
    void Free();
    // Null clears a text.
    void SetMision(const char* dir, const char* nombre);
    Perfil* GetPerfil() const;
    const char* GetNombreMision() const { return nombreMision ? nombreMision->c_str() : nullptr; }
    const char* GetDirMision() const { return dirMision ? dirMision->c_str() : nullptr; }

    void LanzaMision(bool previa);
    void ReiniciaMision();
    // "pregunta" false: an existing recording is written over without asking.
    void LanzaMisionDemo(const char* fichero, int a, int b, bool pregunta = true);
    void LanzaRolling(const char* fichero, const char* dirCapturas, int a, int b, int c, int d, int e);
    bool LanzaSiguiente();
    void MarcaRed();

    bool CargaRapida();
    bool CargaRapidaRolling();
    void GrabaRapida();
    bool CargaPartidaSlot(int n);
    void GrabaPartidaSlot(int n);
    void SetHuecoInfo(int n, const char* descripcion, const char* fecha, const char* hora);

    // The save names, cut to the buffer and always terminated.
    void GetNombreCargaRapida(char* buf, int len) const;
    void GetNombreCargaRolling(char* buf, int len) const;
    void GetNombrePartidaSlot(int n, char* buf, int len) const;
    bool ExisteCargaRapida() const;
    bool ExisteCargaRolling() const;
    bool ExistePartidaSlot(int n) const;

    bool SiguienteMision(char* dir, int lenDir, char* nombre, int lenNombre) const;
    bool HaySiguienteMision() const;
    void RegistraResultado(int puntuacion, int tiempo, int secundarios, int dano, int bajas, int bajasSinDisparar,
                           int amordazados, int vecesVisto, int escenarios);

    bool inicializada = false;
    int32_t idPerfil = -1;
    std::optional<std::string> nombreMision;
    std::optional<std::string> dirMision;
};

extern SesionJuego* g_SesionJuego;

// What opening the main menu does to the game: the network mode ends, no profile is selected and
// there is no current mission, so every way into a game starts afresh.
void OlvidaSesionMenuPrincipal();
