// The demo mission in-process for the benches: the builder's data in a folder of its own, the
// program's environment pointing at it, and the program started on it.
#pragma once

#include "Main/GestorAplicacion.h"
#include "Main/WinMain.h"
#include "comun/Proceso.h"

#include <cstdlib>
#include <memory>
#include <string>

// The demo's data, written once. Null when the builder failed.
inline const DirTemporal* DatosDemoBench() {
    static std::unique_ptr<DirTemporal> dir = [] {
        auto d = std::make_unique<DirTemporal>();
        if (!EjecutaDatos({"demo", d->Ruta()})) return std::unique_ptr<DirTemporal>();
        for (const auto& [k, v] : EntornoJuego(*d)) ::setenv(k.c_str(), v.c_str(), 1);
        return d;
    }();
    return dir.get();
}

// The demo's data with the bench mission GRANDE added ("kstv2datos grande"). Null on failure.
inline const DirTemporal* DatosGrandeBench() {
    static const bool hecho = DatosDemoBench() && EjecutaDatos({"grande", DatosDemoBench()->Ruta()});
    return hecho ? DatosDemoBench() : nullptr;
}

// The program started with "-Warp <mission> <switches> -Ticks <ticks>" and run until its first
// ticks are spent; left running for the caller. Null when it could not be had.
inline Aplicacion* ArrancaDemoBench(const std::string& interruptores, int32_t ticks,
                                    const std::string& mision = "PUERTO") {
    if (!(mision == "GRANDE" ? DatosGrandeBench() : DatosDemoBench())) return nullptr;
    auto* a = new Aplicacion;
    const std::string linea = "-Warp " + mision + " " + interruptores + "-Ticks " + std::to_string(ticks);
    if (!a->Arranca(linea.c_str())) return nullptr;
    for (int k = 0; k < 2000 && g_GestorAplicacion->GetPresupuestoTicks() > ticks - 10; k++)
        if (!a->EjecutaFrames(1)) return nullptr;
    return a;
}
