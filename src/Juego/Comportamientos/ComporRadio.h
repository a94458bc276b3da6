// Radios of the scenery.
#pragma once

#include "Juego/Comportamientos/Compor.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class Aleatorio;

// A radio that fires one mission event each time it is used.
class ComporRadioSimple : public Compor {
public:
    static constexpr uint32_t kTipoRadioSimple = 58;
    static constexpr uint32_t kFlagRadio = 0x800000; // owner's flagsB
    static constexpr int kLargoTexto = 32;

    int Init(NodoMsb* parametros) override;
    int SetBicho(Bicho* dueno) override;
    void PostInit() override;
    void PostCargaPartida() override;
    void Mensaje(int32_t evento, intptr_t parametro) override;
    int Serializa(int grabar, StreamGrabacion* s) override;

    int32_t evento = 0;
    char textoAyuda[kLargoTexto] = {};
};

// A story radio: two mission events move it through five phases; each use plays a random recorded
// message of the phase, and a character with the control flag using it in phase 1 fires its event.
class ComporRadio : public Compor {
public:
    static constexpr uint32_t kTipoRadio = 57;
    static constexpr uint32_t kFlagRadio = 0x800000; // owner's flagsB
    static constexpr uint32_t kFlagControl = 0x1;    // user's flagsControl
    static constexpr int kLargoDirectorio = 80;
    static constexpr int kLargoFichero = 21;
    static constexpr int kLargoRuta = 99;
    static constexpr int kFases = 5;
    static constexpr int kListas = 2 * kFases;
    // A saved list longer than this is refused.
    static constexpr int32_t kMaxSonidos = 4096;
    using Fichero = std::array<char, kLargoFichero>;

    ComporRadio();
    ~ComporRadio() override;

    int Init(NodoMsb* parametros) override;
    int SetBicho(Bicho* dueno) override;
    void PostCargaPartida() override;
    void Update() override;
    void Mensaje(int32_t evento, intptr_t parametro) override;
    void Libera() override;
    int Serializa(int grabar, StreamGrabacion* s) override;

    // The list of the phase for this user: odd lists for a crowd person, even ones for anyone else.
    const std::vector<Fichero>& GetLista(int32_t fase, const Bicho* usuario) const;
    // The file a use plays now (taking one value of the generator when the list has two or more),
    // or null for an empty list.
    const char* EligeMensaje(const Bicho* usuario);
    // The directory followed by the name, refused (false) over 99 characters, rooted, with a drive
    // or with "..".
    static bool RutaMensaje(const char* directorio, const char* fichero, char (&ruta)[kLargoRuta + 1]);

    int32_t eventoSmith = 0;
    int32_t eventoAliado = 0;
    int32_t eventoCodigos = 0;
    int32_t eventoHuida = 0;
    int32_t mensajeSonando = 0;
    char directorio[kLargoDirectorio] = {};
    int32_t fase = 0;
    uint8_t registrado = 0;
    std::vector<Fichero> listas[kListas];
    std::unique_ptr<Aleatorio> aleatorio;

private:
    void Limpia();
    void Usa(Bicho* usuario);
};
