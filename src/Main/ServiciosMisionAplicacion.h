// What the application answers the running mission: its end screens and interludes become the
// application manager's requests, its texts come from the string tables, its difficulty from the
// current profile, and the game screen's viewers and collection window answer the rest.
#pragma once

#include "Juego/Mision/ServiciosMision.h"

#include <cstdint>

class Bicho;
class GestorAplicacion;
class Visor;

class ServiciosMisionAplicacion : public ServiciosMision {
public:
    explicit ServiciosMisionAplicacion(GestorAplicacion& aplicacion) : aplicacion_(aplicacion) {}

    // Becomes the mission's services; Desinstala gives them back only when they are still these.
    void Instala() { SetServiciosMision(this); }
    void Desinstala() {
        if (&GetServiciosMision() == this) SetServiciosMision(nullptr);
    }

    void EnviaEstado(int32_t codigo) override;
    void PideEstadoFin(int32_t modo, const char* texto) override;
    void PideMisionCompleta(int32_t tipo, const char* texto, const int32_t resultados[9]) override;
    bool IsRedListo() override;
    void ReanudaRed() override;
    void PideInterludio(const EventoInterludio& e) override;
    const char* GetTexto(int32_t id, bool deMision) override;
    int32_t GetDificultad() override;
    bool GetEntradaPuntuacion(ContextoPuntuacion& c) override;
    bool IsMisionCompletadaAntes(int32_t dificultad) override;
    uint32_t GetPuntosPerfil(int32_t dificultad) override;
    bool HaySupraInterfaz() override;
    int32_t GetNumTrozosColeccion() override;
    void OlvidaSeleccionEscenario(int32_t escenario) override;
    void DejaDeSeguir(const Bicho* b) override;
    void NotificaEvento(const char* texto) override;
    void OnEventoAjustes(int32_t codigo) override;
    void OnEventoInterfaz(int32_t codigo) override;
    void PideBriefing(const char* fichero) override;
    void PideMusica(const char* nombre) override;
    bool IsEstadoMensaje() override;

    // The viewer under the pointer: none while the game screen keeps the pointer from its viewers;
    // else the dramatic viewer when shown and under it; else the first shown of the six under it.
    Visor* GetVisorEnRaton() const;

private:
    GestorAplicacion& aplicacion_;
};
