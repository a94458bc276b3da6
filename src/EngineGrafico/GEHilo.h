// A worker thread that sleeps on a condition variable until it is woken or asked to stop. It is
// never suspended or killed: the worker checks the stop flag between jobs and is then joined.
#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

class GEHilo {
public:
    GEHilo() = default;
    virtual ~GEHilo() { Para(); }
    GEHilo(const GEHilo&) = delete;
    GEHilo& operator=(const GEHilo&) = delete;

    // Stops any previous thread and starts one that runs Ejecuta. True when a thread exists.
    bool Crea();
    // Sets the stop flag, wakes the worker and joins it. Nothing without a thread.
    virtual void Para();
    bool IsActivo() const { return hilo_.joinable(); }

    // Wakes the worker after the caller made its condition true.
    void Despierta();
    // The worker's sleep: returns once the condition holds (true) or a stop is asked (false).
    template <class Condicion> bool Espera(Condicion condicion) {
        std::unique_lock<std::mutex> l(mutex_);
        cond_.wait(l, [&] { return parar_ || condicion(); });
        return !parar_;
    }
    bool DebeParar() {
        std::lock_guard<std::mutex> l(mutex_);
        return parar_;
    }

protected:
    virtual int Ejecuta() = 0;

private:
    std::thread hilo_;
    std::mutex mutex_;
    std::condition_variable cond_;
    bool parar_ = false;
};
