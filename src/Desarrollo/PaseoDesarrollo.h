// The developer walk ("-Camino TOKEN PLACE [CORRER] PLACE ..."): a path tool of its own walks one
// entity to each place of the mission's position bank in turn, stepped once per tick before the
// world's tick, and reports each request (CAMINO), each tick (PASEO) and the end of the run (FIN).
// It plays the movement manager's part for that entity.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

class Bicho;
class InformeDesarrollo;
class MotorPeaton;
class PathTool;
class StreamGrabacion;

class PaseoDesarrollo {
public:
    struct Lugar {
        std::string nombre;
        uint8_t corriendo = 0;
    };
    static constexpr size_t kMaxLugares = 64;
    static constexpr size_t kMaxNombre = 63;

    PaseoDesarrollo() = default;
    ~PaseoDesarrollo() { LiberaTool(); }
    PaseoDesarrollo(const PaseoDesarrollo&) = delete;
    PaseoDesarrollo& operator=(const PaseoDesarrollo&) = delete;

    // The switch's words: a token, then places each optionally followed by CORRER. False with the
    // reason when they do not make a walk.
    bool Configura(const std::vector<std::string>& palabras, std::string& error);
    // No walk, none configured.
    void Reinicia();
    void SetInforme(InformeDesarrollo* informe) { informe_ = informe; }

    // Around each world tick. The first tick with a world starts the walk.
    void AntesTick();
    void TrasTick();
    // The run ends: the FIN line when there was a walk.
    void Fin();
    // The mission closes: the walk ends with it.
    void MisionCerrada();

    bool HayPaseo() const { return activo_; }
    // The saved walk: token, the places left with their run bytes and the path tool. A load
    // resumes the walk; a bad count, name or tool fails it and leaves no walk.
    int Serializa(int grabar, StreamGrabacion* s);

    bool IsActivo() const { return activo_; }
    int32_t GetEstado() const { return estadoFinal_; }
    size_t GetRestantes() const { return lugares_.size() - std::min(actual_, lugares_.size()); }

private:
    bool Empieza();
    // Asks for the current place and writes its CAMINO line; the tool's state after it.
    int32_t Pide();
    void Termina(int32_t estado);
    void LiberaTool();
    MotorPeaton* GetMotor(Bicho* b) const;
    Bicho* GetBicho() const;

    std::string token_;
    std::vector<Lugar> lugares_;
    size_t actual_ = 0;
    bool configurado_ = false, empezado_ = false, activo_ = false, huboPaseo_ = false, enTick_ = false;
    int32_t estadoFinal_ = 0;
    PathTool* tool_ = nullptr;
    InformeDesarrollo* informe_ = nullptr;
};

// The program's walk, for the switches and the saved game.
PaseoDesarrollo& GetPaseoDesarrollo();
