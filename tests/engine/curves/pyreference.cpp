// The NumPy/SciPy runner: input numbers and the script go to files in the test's private home folder.
#include "pyreference.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iomanip>
#include <map>
#include <sstream>

namespace pyref {
namespace {

std::string folder()
{
    const char* home = std::getenv("OXBEAM_HOME");
    return home ? home : "/tmp";
}

std::string capture(const std::string& command)
{
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return out;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        out.append(buffer, n);
    if (::pclose(pipe) != 0)
        out.clear();
    return out;
}

} // namespace

bool available(const std::string& modules)
{
    static std::map<std::string, bool> known;
    auto found = known.find(modules);
    if (found != known.end())
        return found->second;
    std::string imports;
    std::istringstream names(modules);
    for (std::string name; names >> name;)
        imports += "import " + name + ";";
    const bool ok = capture("/usr/bin/python3 -c '" + imports + "print(1)' 2>/dev/null") == "1\n";
    known[modules] = ok;
    return ok;
}

std::vector<double> run(const std::string& script, const std::vector<double>& input)
{
    const std::string dataPath = folder() + "/pyref-input.txt";
    const std::string scriptPath = folder() + "/pyref-script.py";
    {
        std::ofstream data(dataPath);
        data << std::setprecision(17);
        for (double v : input)
            data << v << "\n";
        std::ofstream code(scriptPath);
        code << "import sys\nimport numpy as np\n"
             << "data = np.loadtxt(sys.argv[1], ndmin=1) if " << (input.empty() ? "False" : "True")
             << " else np.zeros(0)\n"
             << "np.set_printoptions(precision=17, threshold=sys.maxsize)\n"
             << "def out(values):\n    print(' '.join(repr(float(v)) for v in np.ravel(values)))\n"
             << script << "\n";
    }
    std::istringstream text(capture("/usr/bin/python3 " + scriptPath + " " + dataPath + " 2>/dev/null"));
    std::vector<double> values;
    for (std::string word; text >> word;)
        values.push_back(std::strtod(word.c_str(), nullptr));
    return values;
}

} // namespace pyref
