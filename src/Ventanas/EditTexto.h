// The one-line text field that a window embeds: insert and overwrite modes, a blinking caret,
// limits in bytes and in pixels, an initial text that the first edit replaces, double-byte input.
#pragma once

#include "Sonido/EventoInput.h"

#include <cstdint>

class GEAreaDibujo;
class GEFuente;

class EditTexto {
public:
    enum { RESULTADO_NADA = 0, RESULTADO_ENTER = 1, RESULTADO_ESCAPE = 2 };
    static constexpr uint32_t kSinLimiteAncho = 0xFFFFFFFFu;

    EditTexto() = default;
    ~EditTexto() { Free(); }
    EditTexto(const EditTexto&) = delete;
    EditTexto& operator=(const EditTexto&) = delete;

    // 0 on success; 1 when the buffers cannot be had (the field is then left uninitialised).
    int Init(GEFuente* fuente, int32_t x, int32_t y, int32_t maxLongitud, uint32_t maxAncho, const char* texto,
             int32_t color, bool entradaDoble);
    void Free();
    // The caret does not move.
    void SetTexto(const char* texto);
    // 1 Enter, 2 Escape, 0 otherwise; manejado (when given) says whether the field used the event.
    int32_t OnKey(const EventoInput& evento, bool* manejado);
    // With double-byte input, also places the input method's candidates at the field.
    void Draw(GEAreaDibujo& area);
    void DrawEn(GEFuente* f, GEAreaDibujo& area, int32_t px, int32_t py);

    const char* GetTexto() const { return texto ? texto : ""; }

    bool inicializado = false;
    char* texto = nullptr;
    char* trabajo = nullptr;
    bool textoInicial = true;
    bool insertar = false;
    int32_t maxLongitud = 0;
    uint32_t maxAncho = 0;
    int32_t cursor = 0;
    int32_t parpadeo = 0;
    bool cursorVisible = false;
    GEFuente* fuente = nullptr;
    int32_t x = 0;
    int32_t y = 0;
    int32_t color = 0;
    bool entradaDoble = false;

private:
    bool ModoDoble() const;
    int32_t Longitud() const;
    void CopiaTexto(const char* t);
    void TextoEnBlanco();
    void OnTeclaAbajo(int32_t codigo, uint32_t modificadores, bool& manejado);
    void OnCaracter(uint32_t c);
    bool Aceptable(uint32_t c) const;
    // Width of the text with n bytes appended.
    uint32_t AnchoCon(const char* bytes, int32_t n);
    void Pega();
    // Tells the input method where the field lies on the screen.
    void ColocaMetodoEntrada(const GEAreaDibujo& area) const;
};
