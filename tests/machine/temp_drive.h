// A temporary host directory that stands in for a drive in tests, with
// helpers to put files in it and read them back. Removed with its contents
// when the test ends.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

class TempDrive {
public:
    TempDrive() {
        char pattern[] = "/tmp/pixwright-drive-XXXXXX";
        path_ = mkdtemp(pattern);
    }
    ~TempDrive() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }
    std::string Host(const std::string& name) const { return path_ + "/" + name; }

    void Put(const std::string& name, const std::string& bytes) const {
        std::filesystem::create_directories(std::filesystem::path(Host(name)).parent_path());
        std::ofstream(Host(name), std::ios::binary) << bytes;
    }
    void Dir(const std::string& name) const { std::filesystem::create_directories(Host(name)); }
    void ReadOnly(const std::string& name) const { chmod(Host(name).c_str(), 0444); }
    std::string Get(const std::string& name) const {
        std::ifstream in(Host(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    bool Exists(const std::string& name) const { return std::filesystem::exists(Host(name)); }

private:
    std::string path_;
};
